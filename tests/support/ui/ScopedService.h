#pragma once
// Installs a test's stand-in for one of the program's services (dialogs, clipboard, printer) for the
// life of a scope, then puts back the one installed before. The service class has a static
// Install(Service*) that returns the previous one.

template <typename Service> class ScopedService {
public:
    explicit ScopedService(Service& service) : m_previous(Service::Install(&service)) {}
    ~ScopedService() { Service::Install(m_previous); }

    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* m_previous;
};
