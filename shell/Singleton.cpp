#include "shell/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace hs::shell {

namespace shell_detail {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    // Only the class's own name: no namespaces or template arguments' qualifiers in front.
    if (size_t colon = out.rfind("::"); colon != std::string::npos && out.find('<') == std::string::npos)
        out = out.substr(colon + 2);
    return out;
}

}  // namespace shell_detail

}  // namespace hs::shell
