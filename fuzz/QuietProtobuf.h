// Fuzz helper: silences the protobuf runtime's log lines (a line per body with invalid UTF-8 would flood the run).
#pragma once

#include <string>

#include <google/protobuf/stubs/logging.h>

namespace fuzz_protobuf {

inline void dropLogLine(google::protobuf::LogLevel, const char*, int, const std::string&) {}

// Installs the quiet handler once; the runtime's fatal errors still abort.
inline void quiet() {
    static const bool installed = (google::protobuf::SetLogHandler(dropLogLine), true);
    (void)installed;
}

}  // namespace fuzz_protobuf
