#include "platform/StoreWriter.h"

#include "platform/DurableFile.h"

void ImmediateStoreWriter::Write(const std::string& path, std::string text) {
    std::string error;
    if (!durable::ReplaceFile(path, text, error) && error_.empty()) error_ = error;
}

std::string ImmediateStoreWriter::TakeError() {
    std::string e;
    e.swap(error_);
    return e;
}
