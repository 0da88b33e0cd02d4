#include <owl/module.h>

#include <cstring>

TModule::TModule(const char* name, bool, const char*) : Status(0), Name_(nullptr) {
    const char* n = name ? name : "";
    Name_ = new char[std::strlen(n) + 1];
    std::strcpy(Name_, n);
}

TModule::~TModule() { delete[] Name_; }

const char* TModule::GetName() const { return Name_; }

void TModule::Error(int errorCode) { LastError_ = errorCode; }
