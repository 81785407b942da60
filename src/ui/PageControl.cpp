/*
 * Keeps the page control's sheet list and Qt's tabs in step, and tells the user's tab switches
 * from the program's. Each change the program makes to the tabs runs inside m_switch.Programmatic.
 * Each currentChanged is handed to m_switch.Reported with two callbacks: one asks the Changing
 * handlers, the other emits Change. Sheets join their page control when created and leave when
 * destroyed. The tab control works the same way, through a string list over its own tab bar.
 */
#include "ui/PageControl.h"

TPageControl::TPageControl(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl(owner, name, parent), m_switch([this] { return currentIndex(); }, [this](int i) { setCurrentIndex(i); })
{
    connect(this, &QTabWidget::currentChanged, this, [this] {
        m_switch.Reported(
            [this] {
                // Starts as allowed; a Changing handler refuses the switch by setting it false,
                // and the verdict goes back to m_switch.
                bool allow = true;
                emit Changing(allow);
                return allow;
            },
            [this] { emit Change(); });
    });
}

TPageControl::~TPageControl()
{
    // Qt removes the pages after this object's own members are gone: nothing may reach them then.
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
    // Sheets that Qt destroys later then find no page control and skip RemoveSheet, although the
    // QPointer is not yet cleared.
    for (TTabSheet* sheet : m_sheets)
        sheet->m_pageControl = nullptr;
}

int TPageControl::ActivePageIndex() const
{
    const int shown = m_switch.VisibleIndex();
    // Maps the tab Qt shows back to its place in m_sheets, hidden sheets included; a page that is
    // not a sheet gives -1.
    return shown < 0 ? -1 : static_cast<int>(m_sheets.indexOf(qobject_cast<TTabSheet*>(widget(shown))));
}

void TPageControl::SetActivePageIndex(int index)
{
    TTabSheet* sheet = Pages(index);
    // Pages gives null for an index out of range, so such an index or a hidden tab is ignored.
    if (!sheet || !sheet->TabVisible())
        return;
    m_switch.Programmatic([this, sheet] { setCurrentWidget(sheet); });
}

void TPageControl::SetActivePage(TTabSheet* sheet)
{
    // A sheet not in this control gives -1, which Pages turns into null, so nothing happens.
    SetActivePageIndex(static_cast<int>(m_sheets.indexOf(sheet)));
}

void TPageControl::AddSheet(TTabSheet* sheet)
{
    m_sheets.append(sheet);
    // Adding the first tab can make it current in Qt; run as the program's change.
    m_switch.Programmatic([this, sheet] { addTab(sheet, sheet->Caption()); });
}

void TPageControl::RemoveSheet(TTabSheet* sheet)
{
    m_sheets.removeOne(sheet);
    // Removing the current tab makes Qt pick another one, which is likewise the program's change.
    m_switch.Programmatic([this, sheet] { removeTab(indexOf(sheet)); });
}

void TPageControl::UpdateSheet(TTabSheet* sheet)
{
    // The tab index is looked up before the change, while the sheet is still found there.
    const int tab = indexOf(sheet);
    m_switch.Programmatic([this, sheet, tab] {
        setTabText(tab, sheet->Caption());
        // Hiding the current tab can make Qt switch to another one.
        setTabVisible(tab, sheet->TabVisible());
    });
}

TTabSheet::TTabSheet(TComponentOwner* owner, const QString& name, TPageControl* pageControl)
    : TControl(owner, name, nullptr), m_pageControl(pageControl)
{
    // A sheet without a page control stays detached, and its setters then only store their values.
    if (m_pageControl)
        m_pageControl->AddSheet(this);
}

TTabSheet::~TTabSheet()
{
    if (m_pageControl)
        m_pageControl->RemoveSheet(this);
}

void TTabSheet::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (m_pageControl)
        m_pageControl->UpdateSheet(this);
}

void TTabSheet::SetTabVisible(bool on)
{
    m_tabVisible = on;
    if (m_pageControl)
        m_pageControl->UpdateSheet(this);
}

int TTabSheet::PageIndex() const
{
    // Gives -1 once the sheet is detached, including after the page control's destructor has
    // cleared the link.
    return m_pageControl ? static_cast<int>(m_pageControl->m_sheets.indexOf(this)) : -1;
}

namespace {

// The tab texts as a string list; every change is the program's.
class TabBarTabs : public TStrings {
public:
    TabBarTabs(QTabBar* bar, TabSwitch& tabSwitch) : TStrings(bar), m_bar(bar), m_switch(tabSwitch) {}

    int Count() const override { return m_bar->count(); }
    QString Get(int index) const override
    {
        CheckIndex(index, Count());
        return m_bar->tabText(index);
    }
    void Put(int index, const QString& s) override
    {
        CheckIndex(index, Count());
        // Changing a tab's text does not switch tabs, so it needs no Programmatic.
        m_bar->setTabText(index, s);
    }
    void Insert(int index, const QString& s) override
    {
        CheckIndex(index, Count() + 1);
        // The reference captures are safe because Programmatic runs the lambda before Insert
        // returns.
        m_switch.Programmatic([&] { m_bar->insertTab(index, s); });
    }
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        m_switch.Programmatic([&] { m_bar->removeTab(index); });
    }
    void Clear() override
    {
        m_switch.Programmatic([&] {
            // Removes from the end until none is left.
            while (m_bar->count() > 0)
                m_bar->removeTab(m_bar->count() - 1);
        });
    }

private:
    QTabBar* m_bar;
    TabSwitch& m_switch;
};

} // namespace

TTabControl::TTabControl(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl(owner, name, parent), m_switch([this] { return currentIndex(); }, [this](int i) { setCurrentIndex(i); })
{
    m_tabs = new TabBarTabs(this, m_switch);
    connect(this, &QTabBar::currentChanged, this, [this] {
        m_switch.Reported(
            [this] {
                bool allow = true;
                emit Changing(allow);
                return allow;
            },
            [this] { emit Change(); });
    });
}

TTabControl::~TTabControl()
{
    // From here on no currentChanged reaches the handler, which uses m_switch.
    disconnect(this, &QTabBar::currentChanged, this, nullptr);
}

void TTabControl::SetTabs(TStrings* tabs)
{
    if (tabs)
        m_tabs->Assign(*tabs);
}

void TTabControl::SetTabIndex(int index)
{
    // -1 is passed on to Qt; any other index outside the tabs is ignored.
    if (index < -1 || index >= count())
        return;
    m_switch.Programmatic([this, index] { setCurrentIndex(index); });
}
