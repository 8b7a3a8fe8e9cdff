# SPDX-License-Identifier: MIT
# The pixel art, compiled in.
set(QUILLORN_ART_FILES
    red0.xpm
    red1.xpm
    redplain.xpm
    blue0.xpm
    blue1.xpm
    blueplain.xpm
    icon.xpm
)
# The painters of the drawn pictures, one per picture; the costly ones also run
# in the build (bake_art.cpp), which ships their renderings.
set(QUILLORN_ART_PAINTERS
    painters.h
    ball.cpp
    bit_values.cpp
    bit_face.cpp
    panel.cpp
    background.cpp
    title.cpp
)
