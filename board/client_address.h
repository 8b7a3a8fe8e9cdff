// SPDX-License-Identifier: MIT
#pragma once

#include <boost/asio/ip/address.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace board {

// An address as one client is counted: an IPv4 address mapped into IPv6
// (::ffff:1.2.3.4, as a dual-stack socket reports it) is the IPv4 address.
boost::asio::ip::address unmapped(const boost::asio::ip::address& a);

// The client address a proxy passes (X-Real-IP), parsed, and written the one
// way each address is written ("2001:db8::1", "1.2.3.4"), so that the rate
// limit and the log count one client once. Blanks around it are dropped;
// nothing else is mended: "01.2.3.4", a list, a port, a name give nullopt.
std::optional<std::string> canonicalAddress(std::string_view text);

} // namespace board
