// SPDX-License-Identifier: MIT
#include "board/client_address.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/address_v6.hpp>

namespace board {

namespace ip = boost::asio::ip;

// Reduces the different spellings of a client's address to one, by parsing the text, unwrapping a
// mapped IPv4 address and printing the result.
ip::address unmapped(const ip::address& a)
{
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, a.to_v6());
    return a;
}

std::optional<std::string> canonicalAddress(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // inet_pton's reading: dotted quads of plain decimals, no leading zeros.
    boost::system::error_code error;
    const ip::address a = ip::make_address(std::string(text), error);
    if (error) return std::nullopt;
    // Printed from the parsed value, not the input: "2001:DB8:0::1" comes out as "2001:db8::1".
    return unmapped(a).to_string();
}

} // namespace board
