/*
 * Supplies the shared fixture for the dialog tests. BilingualComponent builds a component whose
 * dialog words carry a second, Russian column. Snapshot reads a shown form's caption, geometry,
 * buttons, image and labels into a SeenDialog. Answer puts a handler on the answering service's
 * FormActions; the handler first snapshots the form into Seen and then runs the test's action. A
 * test therefore calls Answer before showing the dialog it answers. The constructor installs the
 * answering service and the memory clipboard as scoped services for the life of the test.
 */
#include "DialogTestSupport.h"

#include "base/Strings.h"
#include "i18n/DialogCaptions.h"
#include "ui/Buttons.h"
#include "ui/Labels.h"

#include <QFontInfo>

#include <array>

std::unique_ptr<TtrLang> BilingualComponent()
{
    // Indexed by the same n as StandardDialogEntry, so the order must follow the standard words.
    // For example, the tests expect the word at index 3 as the confirmation caption and the one at
    // index 14 on Help.
    static const std::array<const char*, i18n::MessageDialogCaptionCount> russian{
        "Предупреждение", "Ошибка", "Информация",    "Подтверждение", "&Да",
        "&Нет",           "ОК",     "Отмена",        "&Прервать",     "&Повторить",
        "&Пропустить",    "&Все",   "Н&ет для всех", "Д&а для всех",  "&Справка",
    };
    auto lang = std::make_unique<TtrLang>(nullptr);
    // Two columns per entry; SetActiveLanguage(1) picks the first column and SetActiveLanguage(2)
    // picks the Russian one.
    lang->SetNumOfLanguages(2);
    const QChar d = lang->Delim();
    TStringList entries;
    for (int n = 0; n < i18n::MessageDialogCaptionCount; ++n)
        entries.Add(i18n::StandardDialogEntry(n, d) + QString::fromUtf8(russian[n]) + d);
    lang->SetDlgsCaptions(&entries);
    return lang;
}

SeenDialog Snapshot(const TDialogForm& form)
{
    SeenDialog seen;
    seen.Caption = form.Caption();
    seen.Geometry = form.geometry();
    // Components are walked in order, so Buttons keeps the component order. A label named
    // MainInstruction fills Instruction, and any other label fills Message; if there are several,
    // the last one wins.
    for (const QObject* component : form.Components()) {
        if (const auto* button = qobject_cast<const TButton*>(component)) {
            seen.Buttons << button->objectName() + u'=' + button->Caption();
            if (button->Default())
                seen.DefaultButton = button->objectName();
            if (button->Cancel())
                seen.CancelButton = button->objectName();
        } else if (qobject_cast<const TImage*>(component)) {
            seen.HasImage = true;
        } else if (const auto* label = qobject_cast<const TLabel*>(component)) {
            if (label->objectName() == QLatin1String("MainInstruction")) {
                seen.Instruction = label->Caption();
                seen.InstructionRect = label->geometry();
                // QFontInfo resolves both fonts to pixels. This lets a font given in points and
                // one given in pixels compare alike, which
                // TheMainInstructionStandsOutInAFontSetInPixels relies on.
                seen.InstructionStandsOut =
                    label->font().bold() && QFontInfo(label->font()).pixelSize() > QFontInfo(form.font()).pixelSize();
            } else {
                seen.Message = label->Caption();
                seen.MessageRect = label->geometry();
            }
        }
    }
    return seen;
}

// Members are built in declaration order, so both scopes start after the services they refer to
// and end before them.
DialogTest::DialogTest() : m_lang(BilingualComponent()), m_scope(m_dialogs), m_clipboardScope(m_clipboard)
{}

void DialogTest::Answer(std::function<void(TDialogForm&)> action)
{
    // The action runs later, when the form is shown. Seen is taken first, so it shows the form as
    // it opened, before any click or close.
    m_dialogs.FormActions.push_back([this, action](TDialogForm& form) {
        Seen = Snapshot(form);
        // With a null action the form is only recorded, and what becomes of it is left to the
        // service.
        if (action)
            action(form);
    });
}

void DialogTest::AnswerWithButton(const QString& name)
{
    Answer([name](TDialogForm& form) {
        auto* button = qobject_cast<TButton*>(form.FindComponent(name));
        // ASSERT inside the lambda only returns from the lambda: the test fails and nothing is
        // clicked.
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    });
}
