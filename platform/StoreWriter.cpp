/*
 * Writes each text before returning and keeps the first failure's message until TakeError hands it
 * over and clears it.
 */
#include "platform/StoreWriter.h"

#include "platform/DurableFile.h"

void ImmediateStoreWriter::Write(const std::string& path, std::string text) {
    std::string error;
    lastFailed_ = !durable::ReplaceFile(path, text, error);
    wrote_ = true;
    if (lastFailed_ && error_.empty()) error_ = error;
}

std::string ImmediateStoreWriter::TakeError() {
    std::string e;
    e.swap(error_);
    return e;
}
