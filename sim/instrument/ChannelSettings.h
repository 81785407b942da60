#pragma once
// What a module keeps per channel. The same record describes a channel's physical sensor in the
// scene: its type and its true, individual coefficients.

#include <array>

namespace vrxsim {

struct ChannelSettings {
    int mode = 0;              // kvlu: 0 V, 1 R1, 2 R2 (kvli channels ignore it)
    int type = 0;              // kvlu: sensor type 0 .. 22; kvli: conversion function 0 .. 3
    int filterSize = 10;       // 1 .. 100 samples
    double filterLevel = 0.05; // restart threshold, mV, Ω or mA
    std::array<double, 14> coef{};

    bool operator==(const ChannelSettings&) const = default;
};

} // namespace vrxsim
