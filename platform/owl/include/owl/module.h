#pragma once
// Module objects of the GUI class library stand-in.
//
// A module has a name, a set-up status and the resources that its library
// registers when it loads: dialog templates and string tables. Resource
// names match regardless of case; a resource may also be numbered (TResId).
//
// Lookup rule for windows that have no module of their own: every module is
// entered in a registry when it is constructed, and a null module searches the
// registered modules in registration order, taking the first that holds the
// resource. Resource names are unique across the product, so for code in a
// library this finds that library's own module, as the original platform did.
#include <memory>
#include <string>
#include <vector>

#include "zrowl_export.h"

// A resource name or number.
class ZROWL_EXPORT TResId {
  public:
    TResId() = default;
    TResId(const char* name);  // NOLINT: implicit as in the class library
    TResId(int id);            // NOLINT
    bool IsNumber() const { return IsNumber_; }
    int Number() const { return Number_; }
    const std::string& Name() const { return Name_; }
    // Names match regardless of case; numbers match numbers.
    bool Matches(const TResId& other) const;

  private:
    bool IsNumber_ = false;
    int Number_ = 0;
    std::string Name_;
};

// One control of a dialog template. Position and size are in dialog units.
struct TDialogTemplateItem {
    int Id = -1;
    std::string ClassName;
    std::string Text;
    int X = 0, Y = 0, W = 0, H = 0;
    unsigned long Style = 0;
};

// A dialog template: the dialog's own frame and its controls in template order.
struct TDialogTemplate {
    int X = 0, Y = 0, W = 0, H = 0;
    std::string ClassName;  // empty: the standard dialog class
    std::string Caption;
    std::string FontName;
    int FontSize = 8;
    unsigned long Style = 0;
    std::vector<TDialogTemplateItem> Items;
};

class ZROWL_EXPORT TModule {
  public:
    explicit TModule(const char* name, bool shouldLoad = true, const char* cmdLine = nullptr);
    virtual ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    const char* GetName() const;
    // Non-zero when the module could not be set up.
    int Status;
    // Reports a failed set-up; the stand-in records the code for tests.
    virtual void Error(int errorCode);
    int LastError() const { return LastError_; }

    // Resources, registered by the library that owns the module.
    void AddDialog(const TResId& id, const TDialogTemplate& tmpl);
    void AddString(unsigned id, const char* text);
    const TDialogTemplate* FindDialog(const TResId& id) const;
    // Copies string `id` into buf (at most size - 1 characters, terminated)
    // and returns its length; 0 and an empty buf when there is none.
    int LoadString(unsigned id, char* buf, int size) const;
    // The whole string, or null when the module has none with that number.
    const char* FindString(unsigned id) const;

    // The registry of live modules, in registration order.
    static const std::vector<TModule*>& Registered();
    // The first registered module holding dialog `id`, or null.
    static TModule* FindDialogModule(const TResId& id);
    // The first registered module holding string `id`, or null.
    static TModule* FindStringModule(unsigned id);

  private:
    struct Resources;
    char* Name_;
    int LastError_ = 0;
    std::unique_ptr<Resources> Res_;
};
