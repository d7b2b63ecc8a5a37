/*
 * Copies the template in one pass and puts the ready strings into its fields in order, never
 * reading an inserted string again for fields.
 */
#include "arena/menus/SkirrowWordFormat.h"

namespace corvath {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string formatSkirrowWords(std::string_view format, std::span<const std::string> arguments)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && isDigit(format[end]))
            ++end;
        if (end < format.size() && format[end] == '%') {
            // A field left without an argument writes nothing: "%d/%d" with only "3" gives "3/".
            out += '%';
        } else if (next < arguments.size()) {
            out += arguments[next++];
        }
        i = end;
    }
    return out;
}

std::string twoDigits(int n)
{
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

} // namespace corvath
