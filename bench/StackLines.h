// Writes recorded call stacks to a file, one stack a line, each frame as its library's file and the
// offset in it ("lib.so+0x1234"), which addr2line resolves and bench/allocation_stacks.py groups by
// caller. Shared by the in-process allocation counter and the preloaded one; it allocates nothing
// beyond what stdio takes for the file.
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <cstdio>

// Stack: any record with `int depth` and `void* frames[]`.
template <class Stack>
void WriteStackLines(const char* path, const Stack* stacks, size_t count) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return;
    for (size_t i = 0; i < count; ++i) {
        for (int k = 0; k < stacks[i].depth; ++k) {
            Dl_info info{};
            void* pc = stacks[i].frames[k];
            if (dladdr(pc, &info) && info.dli_fname)
                std::fprintf(
                    f, "%s+%#lx ", info.dli_fname,
                    static_cast<unsigned long>(static_cast<char*>(pc) - static_cast<char*>(info.dli_fbase)));
        }
        std::fputc('\n', f);
    }
    std::fclose(f);
}
