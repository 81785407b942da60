#include "hidsim/SyntheticDescriptor.h"

#include <initializer_list>

namespace hidsim {
namespace {

void Append(std::vector<uint8_t>& to, std::initializer_list<uint8_t> bytes)
{
    to.insert(to.end(), bytes);
}

// Report Count with as few data bytes as the count needs, then Usage 1 and the main item.
void AppendFields(std::vector<uint8_t>& to, uint16_t length, uint8_t mainItem)
{
    if (length < 2)
        return;
    const uint16_t count = length - 1;
    if (count <= 0xFF)
        Append(to, {0x95, static_cast<uint8_t>(count)});
    else
        Append(to, {0x96, static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)});
    Append(to, {0x09, 0x01, mainItem, 0x02});
}

} // namespace

std::vector<uint8_t> SyntheticDescriptor(uint16_t inputLength, uint16_t outputLength, bool numbered)
{
    std::vector<uint8_t> d;
    Append(d, {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01}); // vendor page 0xFF00, usage 1, application
    if (numbered)
        Append(d, {0x85, 0x01});
    Append(d, {0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08}); // bytes 0 to 255
    AppendFields(d, inputLength, 0x81);
    AppendFields(d, outputLength, 0x91);
    Append(d, {0xC0});
    return d;
}

} // namespace hidsim
