// The root certificates of Debian's ca-certificates package as one PEM text,
// embedded when the build runs (cmake/LumoMbedTLS.cmake gathers them).
#pragma once

#include <cstddef>

namespace lumo {

extern const unsigned char kRootCertificates[];
extern const std::size_t kRootCertificatesSize;

}  // namespace lumo
