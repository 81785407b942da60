#include "ui/DialogService.h"

#include "ui/DialogQt.h"

namespace {

DialogService* installedService = nullptr;

} // namespace

DialogService& DialogService::Current()
{
    static QtDialogService qtService;
    return installedService ? *installedService : qtService;
}

DialogService* DialogService::Install(DialogService* service)
{
    DialogService* previous = installedService;
    installedService = service;
    return previous;
}
