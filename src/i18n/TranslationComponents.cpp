/*
 * Builds the two published translation components, and each constructor registers its class's
 * meta-object with ClassRegistry. A TtrLangLinked draws its dialog captions and locales from a
 * common container. Setting the container outside loading reruns FinishLoading, which copies those
 * two lists, or clears them while the owner is being designed.
 */
#include "i18n/TranslationComponents.h"

#include "ui/ClassRegistry.h"
#include "ui/ComponentOwner.h"

TtrLang::TtrLang(TComponentOwner* owner, const QString& name) : TtrCustomLang(owner, name)
{
    ClassRegistry::RegisterClass(&staticMetaObject);
}

TtrLangLinked::TtrLangLinked(TComponentOwner* owner, const QString& name) : TtrCustomLang(owner, name)
{
    ClassRegistry::RegisterClass(&staticMetaObject);
}

void TtrLangLinked::SetCommonContainer(TtrCustomLang* container)
{
    // Linking to itself is ignored, since it would copy its own lists onto themselves.
    if (container == m_container || container == this)
        return;
    m_container = container;
    // During loading, the copy waits for the end of loading.
    if (!Loading())
        FinishLoading();
}

void TtrLangLinked::FinishLoading()
{
    TtrCustomLang::FinishLoading();
    // A designed window keeps no copy of the container's lists: they are taken when the program runs.
    if (Owner() && Owner()->Designing()) {
        DlgsCaptions()->Clear();
        Locales()->Clear();
        return;
    }
    // With no container, the lists keep whatever was loaded.
    if (!m_container)
        return;
    const QChar from = m_container->Delim();
    // Each pair is the own list and the container's list. Every occurrence of the container's
    // delimiter is replaced by this component's, so with delimiters '|' and ';' the entry "Yes|Ja"
    // becomes "Yes;Ja".
    const std::pair<TStrings*, const TStrings*> copies[] = {{DlgsCaptions(), m_container->DlgsCaptions()},
                                                            {Locales(), m_container->Locales()}};
    for (const auto& [own, theirs] : copies) {
        QStringList entries = theirs->ToStringList();
        for (QString& entry : entries)
            entry.replace(from, Delim());
        own->Assign(entries);
    }
}
