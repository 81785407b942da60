// The main window's side of the module settings page: its components and the subject object, told what
// the connection finds.

#include "mainwin/MainForm.h"
#include "mainwin/ModulePage.h"

void TMainFrm::BuildModulePage()
{
    m_modulePageControls = BuildModulePageControls(this, OptionsTab, this);
}

void TMainFrm::MakeModulePage()
{
    m_modulePage = std::make_unique<ModulePage>(m_modulePageControls, m_protocol, m_modules, m_log);
    connect(m_connection.get(), &Connection::ModuleIdentified, m_modulePage.get(), &ModulePage::ModuleIdentified);
    connect(m_connection.get(), &Connection::ModulesCleared, m_modulePage.get(), &ModulePage::ModulesCleared);
}
