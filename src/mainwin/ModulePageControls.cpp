/*
 * Builds the module settings page's widgets on the given sheet and arranges them in nested
 * layouts, returning a struct that holds only pointers to them. Every component is created with
 * the owner and an object name, in an order that follows the nesting of its parents. The tab
 * control sits above the module box, which holds a channel selector above the channel-settings
 * group. That group stacks the mode and sensor row, the read and write buttons, the filter grid,
 * the coefficient list, the nominal-coefficient button and the progress panel. The module box, the
 * nominal-coefficient button and the progress panel start hidden.
 */
#include "mainwin/ModulePageControls.h"

#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/ValueListEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Puts the widgets left to right in a new, unparented horizontal layout with a trailing stretch,
// so they keep their natural width and stay left-aligned; the caller must add the returned layout
// to a parent layout, which then owns it.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

} // namespace

ModulePageControls BuildModulePageControls(TComponentOwner* owner, TTabSheet* page, QWidget* window)
{
    ModulePageControls c;
    c.OptionsTab = page;
    c.TabControl = new TTabControl(owner, QStringLiteral("TabControl"), page);
    c.ModuleGroupBox = new TGroupBox(owner, QStringLiteral("ModuleGroupBox"), page);
    // Starts hidden; the page header states that ShowModules shows it once there is a module.
    c.ModuleGroupBox->SetVisible(false);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(c.TabControl);
    // Stretch factor 1 gives the module box all spare height, while the tab control keeps its
    // natural height.
    pageLayout->addWidget(c.ModuleGroupBox, 1);

    QWidget* box = c.ModuleGroupBox;
    c.StaticText1 = new TStaticText(owner, QStringLiteral("StaticText1"), box);
    c.cbModuleChannel = new TComboBox(owner, QStringLiteral("cbModuleChannel"), box);
    // Items 1 to 3 are the three channels, so item index 0..2 is the channel index the page uses.
    c.cbModuleChannel->Items()->Assign(QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    c.cbModuleChannel->SetItemIndex(0);

    c.gbChannelSettings = new TGroupBox(owner, QStringLiteral("gbChannelSettings"), box);
    QWidget* settings = c.gbChannelSettings;
    c.stMeasMode = new TStaticText(owner, QStringLiteral("stMeasMode"), settings);
    c.cbMeasMode = new TComboBox(owner, QStringLiteral("cbMeasMode"), settings);
    c.cbMeasMode->Items()->Assign(QStringList{QStringLiteral("U"), QStringLiteral("R1.0"), QStringLiteral("R0.1")});
    // Index -1 leaves no mode selected until a channel is shown.
    c.cbMeasMode->SetItemIndex(-1);
    c.stSensor = new TStaticText(owner, QStringLiteral("stSensor"), settings);
    c.cbSensor = new TComboBox(owner, QStringLiteral("cbSensor"), settings);
    // Keeps the sensor box wide enough for 16 characters, whatever the current item.
    c.cbSensor->setMinimumContentsLength(16);
    c.ReadOptionsBtn = new TButton(owner, QStringLiteral("ReadOptionsBtn"), settings);
    c.WriteOptionsBtn = new TButton(owner, QStringLiteral("WriteOptionsBtn"), settings);

    c.GroupBox10 = new TGroupBox(owner, QStringLiteral("GroupBox10"), settings);
    QWidget* filtering = c.GroupBox10;
    c.StaticText13 = new TStaticText(owner, QStringLiteral("StaticText13"), filtering);
    c.edFilterSize = new TEdit(owner, QStringLiteral("edFilterSize"), filtering);
    c.StaticText14 = new TStaticText(owner, QStringLiteral("StaticText14"), filtering);
    c.edFilterLevel = new TEdit(owner, QStringLiteral("edFilterLevel"), filtering);
    c.ReadFParamBtn = new TButton(owner, QStringLiteral("ReadFParamBtn"), filtering);
    c.WriteFParamBtn = new TButton(owner, QStringLiteral("WriteFParamBtn"), filtering);
    auto* filterLayout = new QGridLayout(filtering);
    filterLayout->addWidget(c.StaticText13, 0, 0);
    filterLayout->addWidget(c.edFilterSize, 0, 1);
    filterLayout->addWidget(c.StaticText14, 1, 0);
    filterLayout->addWidget(c.edFilterLevel, 1, 1);
    filterLayout->addWidget(c.ReadFParamBtn, 2, 0);
    filterLayout->addWidget(c.WriteFParamBtn, 2, 1);

    c.StaticText16 = new TStaticText(owner, QStringLiteral("StaticText16"), settings);
    c.SensorView = new TValueListEditor(owner, QStringLiteral("SensorView"), settings);
    // The list's height counts its title row as one row of the default height.
    c.SensorView->SetDefaultRowHeight(18);
    // Reads the height back from the list instead of repeating 18, so a change of the default row
    // height keeps the title row in step.
    c.SensorView->horizontalHeader()->setFixedHeight(c.SensorView->DefaultRowHeight());
    c.SensorView->SetColWidths(0, ModulePageControls::NameColumnWidth);
    c.SensorView->SetColWidths(1, ModulePageControls::ValueColumnWidth);
    c.SetStdCoefBtn = new TButton(owner, QStringLiteral("SetStdCoefBtn"), settings);
    c.SetStdCoefBtn->SetVisible(false);
    // The menu is parented to the window rather than the settings group, and is not placed in any
    // layout.
    c.StdCoefPopup = new TPopupMenu(owner, QStringLiteral("StdCoefPopup"), window);

    c.ProgressPnl = new TPanel(owner, QStringLiteral("ProgressPnl"), settings);
    c.ProgressPnl->SetVisible(false);
    c.QueryProgress = new TProgressBar(owner, QStringLiteral("QueryProgress"), c.ProgressPnl);
    c.QueryProgress->SetMin(0);
    // The bar runs from 0 to ProgressMax, which is 16.
    c.QueryProgress->SetMax(ModulePageControls::ProgressMax);
    (new QVBoxLayout(c.ProgressPnl))->addWidget(c.QueryProgress);

    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addLayout(Row({c.stMeasMode, c.cbMeasMode, c.stSensor, c.cbSensor}));
    settingsLayout->addLayout(Row({c.ReadOptionsBtn, c.WriteOptionsBtn}));
    settingsLayout->addWidget(c.GroupBox10);
    settingsLayout->addWidget(c.StaticText16);
    settingsLayout->addWidget(c.SensorView);
    // The button for the nominal coefficients stands 10 below the list.
    settingsLayout->addSpacing(10);
    settingsLayout->addLayout(Row({c.SetStdCoefBtn}));
    settingsLayout->addWidget(c.ProgressPnl);
    // The stretch keeps the rows above packed at the top when the group is taller than they need.
    settingsLayout->addStretch(1);

    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(Row({c.StaticText1, c.cbModuleChannel}));
    // Stretch factor 1 gives the settings group the box's spare height below the channel selector
    // row.
    boxLayout->addWidget(c.gbChannelSettings, 1);
    return c;
}
