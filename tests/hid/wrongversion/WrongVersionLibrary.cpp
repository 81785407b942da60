// A HID platform library of another interface version: every function of the simulated one, which it
// depends on, but its own answer to the version question. The binding must refuse it.

#include "platform/hidplatform.h"

extern "C" int vrxhid_api_version(void)
{
    return VRXHID_API_VERSION + 1;
}
