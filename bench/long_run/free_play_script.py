#!/usr/bin/env python3
"""Writes a pointer script (quorvel --script) for a long headless free game.

A first start (girl, 3-5 years), free play from the home screen, then for each cycle of
45 s a tray block dragged into the field every 1.5 s, the game-over panel's again button and
the in-game restart button. Positions are for the default 540 x 960 screen.

    bench/long_run/free_play_script.py 31 > free30.txt
"""
import sys

minutes = int(sys.argv[1]) if len(sys.argv) > 1 else 30
print("2.0 tap 390 490\n4.0 tap 390 490\n7.0 tap 270 405")
t = 10.0
slots = [135, 270, 405]
targets = ["40%", "50%", "60%", "45%", "55%"]
i = 0
while t < minutes * 60:
    cycle_start = t
    while t < cycle_start + 45:
        print(f"{t:.2f} drag {slots[i % 3]} 70 {targets[i % 5]} 75% 0.5")
        t += 1.5
        i += 1
    print(f"{t:.2f} tap 378 268")  # again, on the game-over panel
    t += 2
    print(f"{t:.2f} tap 465 870")  # restart
    t += 3
