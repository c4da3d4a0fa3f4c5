#!/bin/bash
# Makes the eight built-in wallpaper pictures BG1.gif to BG8.gif: small
# tileable patterns and textures drawn from fixed random seeds and formulas,
# light enough that text stays readable on them. Needs ImageMagick.
#   tools/wallpapers/make_wallpapers.sh [OUTPUT_FOLDER]   (default: resources/)
set -euo pipefail
out="${1:-$(dirname "$0")/../../resources}"
size=128

# A soft tileable texture: seeded noise blurred across the tile's edges.
texture() { # seed blur light dark file
    convert -size ${size}x${size} -seed "$1" xc: +noise Random -channel G -separate +channel \
        -virtual-pixel tile -blur 0x"$2" -auto-level -colorspace sRGB -type TrueColor +level-colors "$4","$3" "$5"
}

texture 11 6 '#eef3fa' '#c9d6ea' "$out/BG1.gif"                          # blue sky
convert -size ${size}x${size} xc: -fx '0.80+0.10*((floor(j/16))%2)' \
    +level-colors '#7fa66f','#e8f2e0' "$out/BG2.gif"                      # mown field
texture 23 3 '#f4ecd8' '#dccba6' "$out/BG3.gif"                          # sand
convert -size ${size}x${size} xc: -fx '((i+j)%16)<2 ? 0 : 1' \
    +level-colors '#b9c0c8','#eef0f2' "$out/BG4.gif"                      # pinstripes
texture 37 1.5 '#e9ecef' '#b7c0c9' "$out/BG5.gif"                        # slate
convert -size ${size}x${size} xc: -fx '((floor(i/16)+floor(j/16))%2)*0.5+0.5' \
    +level-colors '#d9cfe6','#f3eff8' "$out/BG6.gif"                      # checks
texture 53 12 '#fbf0e2' '#efcfa8' "$out/BG7.gif"                         # dusk
convert -size ${size}x${size} xc: -fx 'hypot(i%16-7.5,j%16-7.5)<3 ? 0 : 1' \
    +level-colors '#9fb4d3','#f6f3ea' "$out/BG8.gif"                      # dots
