#pragma once
// Module objects of the GUI class library stand-in: a named module with a
// status and the resources (dialog templates, strings) that its library
// registers when it loads.
#include "zrowl_export.h"

class ZROWL_EXPORT TModule {
public:
    explicit TModule(const char* name, bool shouldLoad = true, const char* cmdLine = nullptr);
    virtual ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    const char* GetName() const;
    // Non-zero when the module could not be set up.
    int Status;
    // Reports a failed set-up; the stand-in records it for tests to read.
    virtual void Error(int errorCode);
    int LastError() const { return LastError_; }

private:
    char* Name_;
    int LastError_ = 0;
};
