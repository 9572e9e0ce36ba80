#!/usr/bin/env bash
# Makes every sound effect of the game as a small mono OGG beside this script, from nothing but
# sox synthesis and espeak-ng voices. Re-runnable: each run rewrites all the clips.
#   assets/Resources/Sound/make_sounds.sh            all clips
#   assets/Resources/Sound/make_sounds.sh Book Pig   only these
set -euo pipefail

out="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

SR=22050
export LC_ALL=C
# Repeatable: fixed seeds for noise and dither, so an unchanged script rewrites identical files.
export SOX_OPTS="-R"

# verify FILE : fails the run when a clip came out silent or clipped
verify() {
    sox "$1" -n stat 2>&1 | awk -v f="$1" '
        /Maximum amplitude/ { mx = $3 } /Minimum amplitude/ { mn = $3 } /RMS +amplitude/ { r = $3 }
        END { if (mx >= 0.999 || mn <= -0.999 || r < 0.01) { print f ": clipped or silent"; exit 1 } }'
}

# --- building blocks -------------------------------------------------------------------------
# Pitches are semitones from A4 (sox's "%N"): D5 = 5, A5 = 12, D6 = 17.

# gen OUT DUR "TYPE [FREQ]" [EFFECTS...] : one synthesised layer, made at half level so that
# filters and drive after it have room and never clip
gen() {
    local o=$1 d=$2 tone=$3
    shift 3
    # shellcheck disable=SC2086  # the tone is a type and a frequency
    sox -n -r $SR -c 1 "$o" synth "$d" $tone vol 0.5 "$@"
}

# bell OUT SEMI DUR : a round chime, fundamental plus a soft octave and twelfth, ringing out
bell() {
    local o=$1 s=$2 d=$3
    gen b1.wav "$d" "sine %$s"
    gen b2.wav "$d" "sine %$((s + 12))"
    gen b3.wav "$d" "sine %$((s + 19))"
    sox -m -v 0.7 b1.wav -v 0.25 b2.wav -v 0.1 b3.wav "$o" fade l 0.004 -0 "$d"
}

# pluck OUT SEMI DUR : a harp or guitar string
pluck() { gen "$1" "$3" "pluck %$2" fade l 0 "$3" "$3"; }

# layer OUT START:FILE:VOLUME... : mixes the files, each starting at its offset in seconds
layer() {
    local o=$1
    shift
    local args=()
    local spec start file vol
    for spec in "$@"; do
        IFS=: read -r start file vol <<< "$spec"
        # half level: several full layers at once must not clip the sum
        args+=(-v "$(awk "BEGIN { print $vol * 0.5 }")" "|sox $file -p pad $start")
    done
    sox -m "${args[@]}" "$o"
}

# voice OUT TEXT ESPEAK-ARGS... : a spoken line at the clip rate
voice() {
    local o=$1 t=$2
    shift 2
    espeak-ng "$@" -w v_raw.wav "$t"
    sox v_raw.wav -r $SR -c 1 "$o" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
}

# finish IN NAME [PEAK-dB] : trims the click out of the ends, sets the level, writes NAME.ogg
finish() {
    local peak=${3:--1}
    sox "$1" -r $SR -c 1 -C 3 "$out/$2.ogg" vol 0.5 highpass 35 fade t 0.003 -0 0.02 norm "$peak"
    verify "$out/$2.ogg"
    echo "made $2.ogg"
}

want() { [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" $1 "* ]]; }
only=("$@")

# The hero's cartoon voice: a bright, quick male voice lifted a little higher by sox.
hero() {  # hero OUT TEXT [espeak pitch]
    voice h_raw.wav "$2" -v en-us+m3 -p "${3:-70}" -s 150 -a 180
    sox h_raw.wav "$1" vol 0.5 pitch 250 bass -4 treble +3 overdrive 2 pad 0 0.25 reverb 15 50 30
}

# --- pickups ---------------------------------------------------------------------------------

if want Book; then  # a quick two-note sparkle
    bell n1.wav 14 0.12
    bell n2.wav 19 0.35
    layer mix.wav 0:n1.wav:0.8 0.07:n2.wav:1
    sox mix.wav book.wav pad 0 0.15 reverb 25 50 40
    finish book.wav Book -2
fi

if want Kosher; then  # a warm bloop landing on a bright chord (a challah)
    gen s.wav 0.09 "sine 400:950" fade q 0.005 0.09 0.03
    bell g.wav 10 0.45
    bell d.wav 17 0.45
    layer mix.wav 0:s.wav:0.6 0.08:g.wav:0.7 0.08:d.wav:0.6
    sox mix.wav hala.wav pad 0 0.2 reverb 30 50 50
    finish hala.wav Kosher -2
fi

if want Torah; then  # a holy rising arpeggio with a shimmer over it
    bell a.wav 5 0.9
    bell b.wav 9 0.9
    bell c.wav 12 0.9
    bell d.wav 17 1.0
    gen sh.wav 1.1 "sine %29" tremolo 11 80 fade q 0.2 1.1 0.6
    layer mix.wav 0:a.wav:0.7 0.08:b.wav:0.7 0.16:c.wav:0.7 0.24:d.wav:0.8 0.2:sh.wav:0.12
    sox mix.wav torah.wav pad 0 0.4 reverb 60 40 80
    finish torah.wav Torah -1
fi

# --- fighting --------------------------------------------------------------------------------

if want Punch; then  # a meaty cartoon whack
    gen t.wav 0.16 "sine 190:45" fade l 0 0.16 0.15
    gen n.wav 0.06 whitenoise lowpass 2800 fade l 0 0.06 0.06
    gen k.wav 0.03 "square 95" fade l 0 0.03 0.03
    layer mix.wav 0:t.wav:1 0:n.wav:0.6 0:k.wav:0.4
    sox mix.wav punch.wav overdrive 8 pad 0 0.05
    finish punch.wav Punch -1
fi

# The shouts of the hero as he lands a blow.
if want Goim; then hero g.wav "Goyim!" 75 && finish g.wav Goim -1; fi
if want Drek; then hero d.wav "Dreck!" 60 && finish d.wav Drek -1; fi
if want Gevalt; then hero gv.wav "Geh vahlt!" 80 && finish gv.wav Gevalt -1; fi
if want Sheigez; then hero sh.wav "Shay gets!" 70 && finish sh.wav Sheigez -1; fi

if want Kruv; then  # a cabbage splat
    gen n.wav 0.25 brownnoise lowpass 1400 fade l 0 0.25 0.24
    gen sq.wav 0.09 pinknoise bandpass 2200 1.2q fade l 0 0.09 0.09
    gen th.wav 0.12 "sine 320:80" fade l 0 0.12 0.12
    layer mix.wav 0:th.wav:0.9 0:n.wav:0.9 0.02:sq.wav:0.5
    finish mix.wav Kruv -2
fi

if want Break; then  # wood cracking apart, a thump and the rattle of splinters
    gen c1.wav 0.05 whitenoise bandpass 1400 1q fade l 0 0.05 0.05
    gen c2.wav 0.04 whitenoise bandpass 2600 1q fade l 0 0.04 0.04
    gen c3.wav 0.06 whitenoise bandpass 900 1q fade l 0 0.06 0.06
    gen th.wav 0.2 "sine 140:55" fade l 0 0.2 0.2
    pluck w1.wav -26 0.25
    pluck w2.wav -21 0.2
    layer mix.wav 0:th.wav:0.8 0:c1.wav:1 0.04:c2.wav:0.8 0.09:c3.wav:0.8 0.15:c1.wav:0.5 \
        0.22:c2.wav:0.35 0.06:w1.wav:0.5 0.14:w2.wav:0.4
    sox mix.wav brk.wav pad 0 0.1 reverb 20 50 30
    finish brk.wav Break -1
fi

if want PunchToFloor; then  # the ground slam: a deep boom with a crunch on top
    gen b.wav 0.6 "sine 95:28" fade l 0 0.6 0.58
    gen r.wav 0.5 brownnoise lowpass 450 fade l 0 0.5 0.48
    gen c.wav 0.08 whitenoise bandpass 1600 1q fade l 0 0.08 0.08
    layer mix.wav 0:b.wav:1 0:r.wav:0.8 0:c.wav:0.6
    sox mix.wav slam.wav overdrive 6 pad 0 0.3 reverb 30 60 60
    finish slam.wav PunchToFloor -1
fi

if want Bomb; then  # a round cartoon boom
    gen r.wav 1.2 brownnoise lowpass 900 fade l 0 1.2 1.15
    gen c.wav 0.15 whitenoise highpass 1000 fade l 0 0.15 0.15
    gen b.wav 0.8 "sine 75:28" fade l 0 0.8 0.78
    layer mix.wav 0:r.wav:1 0:c.wav:0.5 0:b.wav:0.9
    sox mix.wav bomb.wav overdrive 12 pad 0 0.4 reverb 45 50 80
    finish bomb.wav Bomb -1
fi

# --- the hero's body -------------------------------------------------------------------------

if want Slide; then  # a whoosh along the ground
    gen n.wav 0.45 pinknoise bandpass 1800 1.5q fade q 0.12 0.45 0.3
    gen s.wav 0.45 "sine 900:380" fade q 0.1 0.45 0.3
    layer mix.wav 0:n.wav:1 0:s.wav:0.12
    sox mix.wav sl.wav phaser 0.8 0.74 3 0.4 1.5 -t
    finish sl.wav Slide -3
fi

if want Land; then  # a soft thud of two feet
    gen t.wav 0.15 "sine 115:45" fade l 0 0.15 0.15
    gen n.wav 0.08 brownnoise lowpass 600 fade l 0 0.08 0.08
    layer mix.wav 0:t.wav:1 0:n.wav:0.6
    finish mix.wav Land -3
fi

if want Stumble; then  # a wobbly boing and two bumps
    gen b.wav 0.35 "sine 620:260" tremolo 18 70 fade q 0 0.35 0.15
    gen t.wav 0.1 "sine 120:50" fade l 0 0.1 0.1
    layer mix.wav 0:b.wav:0.7 0.3:t.wav:1 0.45:t.wav:0.7
    finish mix.wav Stumble -2
fi

if want Haloshes; then  # a fainting slide-whistle fall, a bonk and a weak "oy"
    gen w.wav 0.9 "sine 1400:280" tremolo 7 40 fade q 0.02 0.9 0.2
    gen t.wav 0.12 "sine 150:50" fade l 0 0.12 0.12
    hero oy.wav "Oyyy" 40
    layer mix.wav 0:w.wav:0.6 0.9:t.wav:1 1.0:oy.wav:0.8
    finish mix.wav Haloshes -1
fi

if want Pig; then  # two grunting oinks
    gen o1.wav 0.17 "sawtooth 270:180" tremolo 38 85 bandpass 750 1q overdrive 10 fade q 0.01 0.17 0.06
    gen o2.wav 0.2 "sawtooth 300:190" tremolo 42 85 bandpass 800 1q overdrive 10 fade q 0.01 0.2 0.07
    layer mix.wav 0:o1.wav:1 0.26:o2.wav:1
    finish mix.wav Pig -2
fi

# --- menus and store -------------------------------------------------------------------------

if want Click; then  # a small bright tick-blip
    gen k.wav 0.012 "square 1600" fade l 0 0.012 0.012
    gen b.wav 0.05 "sine 880:1250" fade l 0 0.05 0.05
    layer mix.wav 0:k.wav:0.5 0:b.wav:0.8
    finish mix.wav Click -4
fi

if want Popup; then  # a bubbly bloop-bloop
    gen a.wav 0.12 "sine 330:1100" fade q 0.005 0.12 0.05
    gen b.wav 0.1 "sine 600:1450" fade q 0.005 0.1 0.05
    layer mix.wav 0:a.wav:0.8 0.08:b.wav:0.6
    finish mix.wav Popup -3
fi

if want BuyStore; then  # ka-ching: the drawer, then two coin rings
    gen k.wav 0.03 whitenoise bandpass 3000 1q fade l 0 0.03 0.03
    gen m1.wav 0.5 "sine %19" fade l 0 0.5 0.5
    gen m2.wav 0.5 "sine 3640" fade l 0 0.5 0.45
    gen m3.wav 0.5 "sine %24" fade l 0 0.5 0.5
    gen m4.wav 0.5 "sine 4880" fade l 0 0.5 0.45
    layer mix.wav 0:k.wav:0.7 0.03:k.wav:0.5 0.07:m1.wav:0.5 0.07:m2.wav:0.2 \
        0.17:m3.wav:0.5 0.17:m4.wav:0.2
    sox mix.wav buy.wav pad 0 0.2 reverb 25 50 40
    finish buy.wav BuyStore -2
fi

if want HighScore; then  # a climbing run of chimes and a trill at the top
    parts=()
    t=0
    for s in 5 9 12 17 21 24; do
        bell "h$s.wav" "$s" 0.5
        parts+=("0.$(printf '%02d' $t):h$s.wav:0.6")
        t=$((t + 8))
    done
    bell tr1.wav 29 0.25
    bell tr2.wav 31 0.25
    layer mix.wav "${parts[@]}" 0.5:tr1.wav:0.5 0.56:tr2.wav:0.5 0.62:tr1.wav:0.5 0.68:tr2.wav:0.5
    sox mix.wav hs.wav pad 0 0.4 reverb 40 50 60
    finish hs.wav HighScore -1
fi

# --- level events ----------------------------------------------------------------------------

if want TimeMachine; then  # a warbling rise into a ding
    gen w.wav 1.3 "sine 200:1600" tremolo 12 60 fade q 0.1 1.3 0.2
    gen q.wav 1.3 "square 100:800" lowpass 1500 fade q 0.1 1.3 0.2
    bell d.wav 24 0.6
    layer mix.wav 0:w.wav:0.6 0:q.wav:0.15 1.25:d.wav:0.8
    sox mix.wav tm.wav phaser 0.8 0.74 3 0.4 0.6 -t pad 0 0.3 reverb 40 50 60
    finish tm.wav TimeMachine -1
fi

# brass OUT SEMI DUR : a bright horn note for fanfares
brass() {
    gen br1.wav "$3" "sawtooth %$2" lowpass 2600 fade t 0.02 "$3" 0.08
    gen br2.wav "$3" "square %$(($2 + 12))" lowpass 2000 fade t 0.02 "$3" 0.08
    sox -m -v 0.7 br1.wav -v 0.15 br2.wav "$1" tremolo 6 15
}

if want MessiahMode; then  # a fanfare with a cymbal splash
    brass f1.wav 5 0.13
    brass f2.wav 9 0.13
    brass f3.wav 12 0.13
    brass f4.wav 17 0.8
    gen cy.wav 0.9 whitenoise highpass 5000 fade l 0 0.9 0.85
    layer mix.wav 0:f1.wav:0.8 0.13:f2.wav:0.8 0.26:f3.wav:0.8 0.39:f4.wav:0.9 0.39:cy.wav:0.25
    sox mix.wav mm.wav pad 0 0.3 reverb 35 50 60
    finish mm.wav MessiahMode -1
fi

if want HandOfGod; then  # a heavenly choir chord swelling in
    for s in -7 -3 0 5; do
        gen "c$s.wav" 1.8 "sawtooth %$s" lowpass 1300 fade q 0.6 1.8 0.7
    done
    bell top.wav 17 1.2
    layer mix.wav 0:c-7.wav:0.4 0:c-3.wav:0.35 0:c0.wav:0.35 0:c5.wav:0.3 0.5:top.wav:0.4
    sox mix.wav hg.wav chorus 0.6 0.9 50 0.4 0.25 2 -t pad 0 0.6 reverb 80 40 100
    finish hg.wav HandOfGod -1
fi

if want AngelOfBooks; then  # a harp sweeping upward
    parts=()
    t=0
    for s in 5 7 9 10 12 14 16 17 19 21 24 29; do
        pluck "p$s.wav" "$s" 0.7
        parts+=("$(printf '0.%03d' $t):p$s.wav:0.5")
        t=$((t + 55))
    done
    layer mix.wav "${parts[@]}"
    sox mix.wav ab.wav pad 0 0.5 reverb 60 50 80
    finish ab.wav AngelOfBooks -1
fi

if want DeadLevel; then  # the sad trombone: wah, wah, wah, waaah
    for n in "1 -2 0.38" "2 -3 0.38" "3 -4 0.38" "4 -5 1.1"; do
        read -r i s d <<< "$n"
        gen "t$i.wav" "$d" "sawtooth %$((s - 12))" lowpass 1100 fade t 0.03 "$d" 0.1
    done
    sox t4.wav t4w.wav tremolo 5 55
    sox t1.wav t2.wav t3.wav t4w.wav dl.wav pad 0 0.3 reverb 20
    finish dl.wav DeadLevel -1
fi

if want EndLevel; then  # a freygish run up into a major chord and a cymbal
    parts=()
    t=0
    for s in 5 6 9 10 12; do
        gen "r$s.wav" 0.11 "square %$s" lowpass 2400 fade t 0.005 0.11 0.03
        parts+=("0.$(printf '%02d' $t):r$s.wav:0.5")
        t=$((t + 10))
    done
    for s in 5 9 12 17; do brass "e$s.wav" "$s" 0.9; done
    gen k.wav 0.2 "sine 150:45" fade l 0 0.2 0.2
    gen cy.wav 1.0 whitenoise highpass 5000 fade l 0 1.0 0.95
    layer mix.wav "${parts[@]}" 0.5:e5.wav:0.4 0.5:e9.wav:0.35 0.5:e12.wav:0.35 0.5:e17.wav:0.3 \
        0.5:k.wav:0.8 0.5:cy.wav:0.2
    sox mix.wav el.wav pad 0 0.4 reverb 35 50 60
    finish el.wav EndLevel -1
fi

# --- spoken lines ----------------------------------------------------------------------------

if want OyVey; then  # a drawn-out lament
    voice o.wav "Oy, veyyy!" -v en-us+m3 -p 55 -s 120 -a 180
    sox o.wav oy.wav vol 0.5 pitch 150 bass -3 pad 0 0.3 reverb 25 50 40
    finish oy.wav OyVey -1
fi

if want MazalTov; then  # a cheer, then a little chime
    voice m.wav "Mazel tov!" -v en-us+m3 -p 80 -s 150 -a 180
    sox m.wav mt.wav vol 0.5 pitch 250 treble +3
    len=$(sox --i -D mt.wav)
    bell c1.wav 17 0.4
    bell c2.wav 21 0.5
    layer mix.wav 0:mt.wav:1 "$len":c1.wav:0.35 "$(awk "BEGIN { print $len + 0.1 }")":c2.wav:0.35
    sox mix.wav mz.wav pad 0 0.2 reverb 25 50 40
    finish mz.wav MazalTov -1
fi
