#pragma once
// Root of the class library's persistent classes; carries only a virtual
// destructor here, since nothing in this product streams objects.
class TStreamableBase {
  public:
    virtual ~TStreamableBase() = default;
};
