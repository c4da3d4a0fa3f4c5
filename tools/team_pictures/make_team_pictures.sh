#!/bin/bash
# Makes the 32 NFL team pictures NFLBG/<code>.bmp: a pale tile in two colours
# like the team's, with the team code lettered on it. Plain shapes and text
# only, light enough that a screen's text stays readable over them. They are
# tiled behind the NFL Team Information screen and can be chosen as
# wallpaper. Needs ImageMagick (with a Helvetica-Bold font).
#   tools/team_pictures/make_team_pictures.sh [OUTPUT_FOLDER]   (default: resources/NFLBG)
set -euo pipefail
out="${1:-$(dirname "$0")/../../resources/NFLBG}"
mkdir -p "$out"

# A colour mixed with white: keep PERCENT of the colour.
pale() { # #rrggbb percent
    local hex=${1#\#} keep=$2 result="#" i c
    for i in 0 2 4; do
        c=$((16#${hex:$i:2}))
        result+=$(printf '%02x' $(((c * keep + 255 * (100 - keep)) / 100)))
    done
    echo "$result"
}

# code, main colour, second colour
while read -r code main second; do
    [ -z "$code" ] && continue
    convert -size 128x96 xc:"$(pale "$main" 14)" \
        -fill "$(pale "$second" 30)" -draw "rectangle 0,78 127,89" \
        -font Helvetica-Bold -pointsize 36 -fill "$(pale "$main" 45)" \
        -gravity center -annotate +0-8 "$code" \
        +dither -type Palette -colors 16 -compress RLE BMP3:"$out/$code.bmp"
done <<'TEAMS'
ARI #97233f #000000
ATL #a71930 #000000
BAL #241773 #9e7c0c
BUF #00338d #c60c30
CAR #0085ca #101820
CHI #0b162a #c83803
CIN #fb4f14 #000000
CLE #311d00 #ff3c00
DAL #003594 #869397
DEN #fb4f14 #002244
DET #0076b6 #b0b7bc
GB  #203731 #ffb612
HOU #03202f #a71930
IND #002c5f #a2aaad
JAC #006778 #d7a22a
KC  #e31837 #ffb81c
LAC #0080c6 #ffc20e
LAR #003594 #ffa300
LV  #000000 #a5acaf
MIA #008e97 #fc4c02
MIN #4f2683 #ffc62f
NE  #002244 #c60c30
NO  #d3bc8d #101820
NYG #0b2265 #a71930
NYJ #125740 #000000
PHI #004c54 #a5acaf
PIT #ffb612 #101820
SEA #002244 #69be28
SF  #aa0000 #b3995d
TB  #d50a0a #34302b
TEN #0c2340 #4b92db
WAS #5a1414 #ffb612
TEAMS
