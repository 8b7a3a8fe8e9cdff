#!/bin/sh
# SPDX-License-Identifier: MIT
# fc-match on a machine without Liberation Sans: Arial falls back to DejaVu.
printf 'DejaVu Sans\n/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
