#pragma once
// A text that does not convert: a number or date that does not parse, or a format string that does not
// fit its arguments.

#include <stdexcept>

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
