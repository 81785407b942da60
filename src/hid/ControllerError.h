#pragma once
// The error of the HID device access layer: raised when a device object cannot be made.

#include <stdexcept>

class EControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
