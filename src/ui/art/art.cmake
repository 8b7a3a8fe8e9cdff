# SPDX-License-Identifier: MIT
set(QUILLORN_ART_FILES
    red0.xpm
    red1.xpm
    redplain.xpm
    blue0.xpm
    blue1.xpm
    blueplain.xpm
    icon.xpm
)
