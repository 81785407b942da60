#pragma once
// What a translation component asks of the dispatcher it is linked to: the linked components, in link
// order. Components with the shared-list options take texts from them.

#include <QList>

class TtrCustomLang;

class TtrLinkedComponents {
public:
    virtual ~TtrLinkedComponents() = default;
    virtual QList<TtrCustomLang*> LinkedComponents() const = 0;
};
