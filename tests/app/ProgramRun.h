#pragma once
// Running the real program from a test: its exit code and what it wrote, with no stdin.

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace program_run {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// `text` quoted for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Runs the shell `command` with no stdin, its output caught in files of `dir`.
inline Result Run(std::string command, const std::filesystem::path& dir) {
    command += " </dev/null >" + Quoted((dir / "out").string()) + " 2>" + Quoted((dir / "err").string());
    const int status = std::system(command.c_str());
    Result result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    return result;
}

}  // namespace program_run
