#pragma once
// Page control with tab sheets, and the tab control (a row of tabs without pages). Only the user's
// switches raise Changing and Change; a Changing handler sees the page being left as the active one and
// may refuse the switch. Adding, removing, hiding tabs and choosing one from the program raise nothing.

#include "base/Strings.h"
#include "ui/Control.h"
#include "ui/TabSwitch.h"

#include <QTabBar>
#include <QTabWidget>

class TTabSheet;

class TPageControl : public TControl<QTabWidget> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TPageControl")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
    Q_PROPERTY(TTabSheet* ActivePage READ ActivePage WRITE SetActivePage)

public:
    TPageControl(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(m_sheets.size()); }
    TTabSheet* Pages(int index) const { return m_sheets.value(index); }
    // The active sheet's place among all sheets, hidden ones included; -1 when none.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabSheet* ActivePage() const { return Pages(ActivePageIndex()); }
    void SetActivePage(TTabSheet* sheet);

signals:
    void Changing(bool& allowChange);
    void Change();

private:
    friend class TTabSheet;
    void AddSheet(TTabSheet* sheet);
    void RemoveSheet(TTabSheet* sheet);
    void UpdateSheet(TTabSheet* sheet);

    QList<TTabSheet*> m_sheets;
    TabSwitch m_switch;
};

class TTabSheet : public TControl<QWidget> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTabSheet")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
    Q_PROPERTY(int PageIndex READ PageIndex)

public:
    // Appended to the page control's pages.
    TTabSheet(TComponentOwner* owner, const QString& name, TPageControl* pageControl);
    ~TTabSheet() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool TabVisible() const { return m_tabVisible; }
    // Hiding the active tab makes Qt choose another page; that is no user switch.
    void SetTabVisible(bool on);
    int PageIndex() const;
    TPageControl* PageControl() const { return m_pageControl; }

private:
    friend class TPageControl;
    QPointer<TPageControl> m_pageControl;
    QString m_caption;
    bool m_tabVisible = true;
};

class TTabControl : public TControl<QTabBar> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTabControl")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(TStrings* Tabs READ Tabs WRITE SetTabs)
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)

public:
    TTabControl(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);
    ~TTabControl() override;

    TStrings* Tabs() const { return m_tabs; }
    void SetTabs(TStrings* tabs);
    int TabIndex() const { return m_switch.VisibleIndex(); }
    void SetTabIndex(int index);

signals:
    void Changing(bool& allowChange);
    void Change();

private:
    TStrings* m_tabs;
    TabSwitch m_switch;
};
