// Every text the six windows show fits the room it has, in English and in Russian, with the fonts this
// machine gives the program: labels (not covered by a neighbour either), buttons, check boxes, group box
// titles, tool buttons, status panels and the grids' header cells. Each window is shown, each page of the
// main window entered, and the fitting calculators show their status texts after a calculation.

#include "WindowFixture.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "mainwin/SettingsForm.h"
#include "support/EventLoop.h"
#include "support/ui/MemoryClipboard.h"
#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/Labels.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace {

// Pixels a header text keeps from each border of its cell.
constexpr int HeaderMargin = 2;

QString Name(const QWidget& widget)
{
    QString name = widget.window()->objectName() + u'.';
    name += widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
    return name;
}

// The width of a text as drawn in a font, every line of it.
int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(u'\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// Widths of text and room, or a fault.
class Faults {
public:
    void Add(const QWidget& widget, const QString& text, int needed, int room)
    {
        if (needed > room)
            m_list << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(Name(widget), text).arg(needed).arg(room);
    }
    void Covered(const QWidget& widget, const QString& text, const QWidget& neighbour)
    {
        m_list << QStringLiteral("%1 \"%2\" is covered by %3").arg(Name(widget), text, Name(neighbour));
    }
    const QStringList& List() const { return m_list; }

private:
    QStringList m_list;
};

// The part of the parent a text takes: from the left of the contents, as wide as the text.
void CheckNeighbours(const QWidget& widget, const QRect& contents, int textWidth, const QString& text, Faults& faults)
{
    const QWidget* parent = widget.parentWidget();
    if (!parent)
        return;
    const QRect used(widget.mapToParent(contents.topLeft()), QSize(textWidth, contents.height()));
    for (const QObject* child : parent->children()) {
        const auto* neighbour = qobject_cast<const QWidget*>(child);
        if (neighbour && neighbour != &widget && neighbour->isVisible() && !neighbour->isWindow() &&
            neighbour->geometry().intersects(used))
            faults.Covered(widget, text, *neighbour);
    }
    faults.Add(widget, text, used.right() + 1, parent->contentsRect().right() + 1);
}

void CheckLabel(const QLabel& label, Faults& faults)
{
    const QString text = label.text();
    const int width = TextWidth(label.fontMetrics(), text);
    const QRect contents = label.contentsRect().adjusted(label.margin(), 0, -label.margin(), 0);
    faults.Add(label, text, width, contents.width());
    CheckNeighbours(label, contents, width, text, faults);
}

// Push buttons, check boxes and radio buttons: the text within the contents the style gives it.
void CheckButton(const QAbstractButton& button, Faults& faults)
{
    const QString text = QString(button.text()).remove(u'&');
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const int width = TextWidth(button.fontMetrics(), text);
    faults.Add(button, text, width, room.width());
    if (contents != QStyle::SE_PushButtonContents)
        CheckNeighbours(button, room, width, text, faults);
}

// A tool button draws its caption unless it shows an image alone or is a separator.
void CheckToolButton(const QToolButton& button, Faults& faults)
{
    const bool imageOnly = button.toolButtonStyle() == Qt::ToolButtonIconOnly && !button.icon().isNull();
    const auto* layered = qobject_cast<const TToolButton*>(&button);
    if (imageOnly || button.text().isEmpty() || (layered && layered->Style() == TToolButton::tbsSeparator))
        return;
    QStyleOptionToolButton option;
    option.initFrom(&button);
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    faults.Add(button, button.text(), TextWidth(button.fontMetrics(), button.text()), button.width() - 2 * frame);
}

void CheckGroupBox(const QGroupBox& box, Faults& faults)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect frame = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    faults.Add(box, box.title(), TextWidth(box.fontMetrics(), box.title()) + 2 * HeaderMargin, frame.width());
}

void CheckStatusPanel(const TStatusPanel& panel, Faults& faults)
{
    faults.Add(panel, panel.text(), TextWidth(panel.fontMetrics(), panel.text()), panel.contentsRect().width());
}

// The first and last columns of the canvas that the drawing put ink on (last -1 when none): pixels of
// neither the cell's background nor the untouched canvas.
std::pair<int, int> InkColumns(const QImage& image, QRgb background)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb pixel = image.pixel(x, y); pixel != background && qAlpha(pixel) != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The owner-drawn grids' row 0 is their header. Each header cell drawn alone on a canvas wider than the cell: what it
// draws outside the cell or within HeaderMargin of its borders is a text without room.
void CheckGridHeader(const TStringGrid& grid, Faults& faults)
{
    if (!grid.OnDrawCell())
        return;
    for (int col = 0; col < grid.ColCount(); ++col) {
        const QRect cell = grid.visualRect(grid.model()->index(0, col));
        if (cell.isEmpty())
            continue;
        const int overflow = 200;
        QImage image(cell.width() + 2 * overflow, cell.height(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter canvas(&image);
            canvas.setFont(grid.font());
            canvas.translate(overflow - cell.left(), -cell.top());
            canvas.setClipRect(cell);
            canvas.fillRect(cell, Qt::white);
            canvas.setClipping(false);
            grid.OnDrawCell()(canvas, col, 0, cell, gdFixed);
        }
        const QRgb background = image.pixel(overflow, 0);
        const auto [first, last] = InkColumns(image, background);
        if (last < 0)
            continue;
        const int textWidth = last - first + 1;
        const int room = cell.width() - 2 * HeaderMargin;
        const bool inside = first >= overflow + HeaderMargin && last < overflow + cell.width() - HeaderMargin;
        faults.Add(grid, QStringLiteral("header of column %1").arg(col),
                   inside ? textWidth : std::max(textWidth, room + 1), room);
    }
}

void CheckWidgets(QWidget& window, Faults& faults)
{
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != &window)
            continue;
        if (auto* panel = qobject_cast<TStatusPanel*>(widget)) {
            CheckStatusPanel(*panel, faults);
        } else if (qobject_cast<TLabel*>(widget) || qobject_cast<TBoundLabel*>(widget)) {
            if (!static_cast<QLabel*>(widget)->text().isEmpty())
                CheckLabel(*static_cast<QLabel*>(widget), faults);
        } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
            CheckToolButton(*tool, faults);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty())
                CheckButton(*button, faults);
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            if (!box->title().isEmpty())
                CheckGroupBox(*box, faults);
        } else if (auto* grid = qobject_cast<TStringGrid*>(widget)) {
            CheckGridHeader(*grid, faults);
        }
    }
}

class TextRoom : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void OpenWindows()
    {
        // The log page shows.
        WriteSettings("[App]\nLog=1\n");
        Open();
        settingsFrm = new TSettingsFrm(window.get());
        window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
        window->settings().En = GetParam();
        window->OnLangChange();
    }

    // Five points, fitted: both status panels show their texts.
    static void Calculate(TFitCalculatorForm& calculator)
    {
        const double points[][2] = {{-50, 80.31}, {0, 100}, {50, 119.4}, {100, 138.51}, {200, 175.86}};
        for (int row = 1; row <= 5; ++row) {
            calculator.Grid->SetCells(2, row, QString::number(points[row - 1][0]));
            calculator.Grid->SetCells(3, row, QString::number(points[row - 1][1]));
        }
        calculator.CalcBtnClick();
    }

    static void Shown(QWidget& shownWindow)
    {
        shownWindow.show();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return shownWindow.isVisible(); }));
        QApplication::processEvents();
    }

    MemoryClipboard clipboard;
    ScopedService<Clipboard> scopedClipboard{clipboard};
    TSettingsFrm* settingsFrm = nullptr;
};

TEST_P(TextRoom, EveryTextOfTheSixWindowsFitsItsRoom)
{
    OpenWindows();
    const TCalculatorWindows& calculators = window->Calculators();
    if (auto* rbResist = calculators.CalcFrm->rbResist)
        rbResist->SetChecked(true);
    Calculate(*calculators.CalcFrm);
    Calculate(*calculators.CalcPolyFrm);
    ASSERT_FALSE(calculators.CalcFrm->StatusBar->Panels(1)->Text().isEmpty())
        << dialogs.Journal.join(u'\n').toStdString();

    Faults faults;
    window->ToggleCalibrationPage();
    Shown(*window);
    for (int index = 0; index < window->Tabs->PageCount(); ++index) {
        TTabSheet* page = window->Tabs->Pages(index);
        if (!page->TabVisible())
            continue;
        window->Tabs->SetActivePage(page);
        QApplication::processEvents();
        CheckWidgets(*window, faults);
    }
    QWidget* others[] = {settingsFrm, calculators.CalcFrm, calculators.CalcTCFrm, calculators.CalcPolyFrm,
                         calculators.CalcRtdFrm};
    for (QWidget* other : others) {
        Shown(*other);
        CheckWidgets(*other, faults);
        other->hide();
    }
    QStringList found = faults.List();
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << (GetParam() ? "English" : "Russian") << ":\n" << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextRoom, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "English" : "Russian"); });

} // namespace
