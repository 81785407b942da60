#pragma once
// Everything that makes one simulated instrument: its identity, the modules in its four slots with
// their channel settings, and the scene (physical sensors and true temperatures) they measure.

#include "instrument/ChannelSettings.h"
#include "instrument/Scene.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vrxsim {

enum class ModuleKind { Kvlu, Kvli };

struct ChannelConfig {
    ChannelSettings settings;                   // working and stored copy at power-on
    std::optional<ChannelSettings> sensor;      // the physical sensor; none: nothing connected (input open)
    TemperatureProfile truth;                   // the temperature the sensor sits at
    std::optional<TemperatureProfile> junction; // a thermocouple's reference junction; default: the terminal block
    int tcoldModule = 0;                        // cold-junction reference channel, 0,0 for none
    int tcoldChannel = 0;
};

struct ModuleConfig {
    ModuleKind kind = ModuleKind::Kvlu;
    std::string serial;
    std::string version = "1.12";
    TemperatureProfile terminal = TemperatureProfile::Constant(22.0); // the terminal block
    std::array<ChannelConfig, 3> channels;
    double gain = 1.0; // applied to every reading: X * gain + offset
    double offset = 0.0;
};

// How the module answers channel-settings queries: "sens1:func R1" (the query path without "?" and the
// value) or "1,R1" (channel number and value). The program reads the value from field 1 either way.
enum class EchoStyle { Path, Channel };

struct InstrumentConfig {
    std::string serial = "VRX00123";
    std::string version = "2.05";
    std::string buildDate = "2024-01-15"; // empty: *idn? has three fields only
    std::array<std::optional<ModuleConfig>, 4> moduleSlots;
    int64_t bootMs = 1500;   // msta? shows 0 this long after power-on
    double noiseScale = 1.0; // 0: noise-free readings
    uint64_t seed = 1;
    EchoStyle echo = EchoStyle::Path;
    bool lenientNumbers = false; // read setter arguments like atof ("100,05" gives 100)
    bool measNeeds37 = false;    // answer "meas? n" with !E2 for any n but 37
    int64_t sampleMs = 100;      // each channel is sampled this often
};

// Modules I and II kvlu, III kvli, slot IV empty: I.1 Pt100 on the terminal block, I.2 type K with its
// cold junction at I.1, I.3 a 10 kΩ thermistor; II.1 type S in an ice-bath junction, II.2 a 25.5 Ω SPRT,
// II.3 no sensor type; III.1 linear 4-20 mA 0..100 °C, III.2 square root, III.3 no conversion.
InstrumentConfig DemoConfig();

} // namespace vrxsim
