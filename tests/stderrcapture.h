#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

/// Catches what the code under test writes to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
        : file_(std::tmpfile())
        , saved_(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }

    ~StderrCapture()
    {
        restore();
        std::fclose(file_);
    }

    /// Everything written so far; standard error is back to normal after.
    std::string text()
    {
        restore();
        std::string result;
        std::rewind(file_);
        char buffer[512];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file_))
            result.append(buffer, got);
        return result;
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::FILE *file_;
    int saved_;
};
