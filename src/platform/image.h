// SPDX-License-Identifier: MIT
#pragma once

#include "platform/control.h"
#include "platform/picture.h"

namespace platform {

// Shows its picture at its natural size from the top-left corner; pixels the
// picture leaves transparent show what lies beneath.
class Image : public Control {
  public:
    explicit Image(Form& form);

    Picture picture() const { return m_picture; }
    void setPicture(const Picture& picture);

  private:
    Picture m_picture;
};

} // namespace platform
