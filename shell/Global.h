// Global: the process-wide switches that the global bootstrap sets from the configuration.
// For now only the input mode; the bootstrap that reads it from the configuration asset comes
// with the shell's singletons, until then the program entry sets it from the command line.
#pragma once

struct Global {
    /// Phone mode: taps are touches. Computer mode: taps are left-button releases.
    static inline bool 手机模式 = true;
};
