#pragma once
// TBaseComponent: the base of the HID controller, a non-visual component owned by its owner, publishing
// AboutInfo: an enumeration of one value that is always read and whose writes change nothing.

#include <QObject>

class TBaseComponent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TBaseComponent")
    Q_PROPERTY(TAboutInfo AboutInfo READ AboutInfo WRITE SetAboutInfo)

public:
    enum TAboutInfo { abiAbout };
    Q_ENUM(TAboutInfo)

    explicit TBaseComponent(QObject* owner = nullptr) : QObject(owner) {}

    TAboutInfo AboutInfo() const { return abiAbout; }
    void SetAboutInfo(TAboutInfo) {}
};
