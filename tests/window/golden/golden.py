#!/usr/bin/env python3
"""Golden pictures of the main scenes.

Each scene is a windowed run of the game through SDL's offscreen video driver
(EGL on Mesa, no X server) on the virtual clock, so the same seed gives the same
picture. The picture is compared with the committed golden under
tests/window/golden/<scene>.png with ImageMagick's `compare`: pixels whose
colours differ by more than FUZZ count, and at most TOLERANCE of them may.

  golden.py --game PATH --scene NAME [--artifacts DIR]   compare one scene
  golden.py --game PATH --refresh [--scene NAME]         rewrite the goldens on purpose
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FUZZ = "4%"          # colour distance below which two pixels count as equal
TOLERANCE = 0.005    # share of the picture's pixels allowed to differ

KILL = '{"t": 3.0, "option": "Kill my harvester"}'
SCENES = {
    # The main menu after its opening slide.
    "main_menu": {"args": ["--seed", "1", "--frames", "90"]},
    # A match just begun: the user's harvester, the clock, the plates.
    "match_start": {"args": ["--level", "golden_prairie", "--seed", "3", "--frames", "45"]},
    # Ten seconds in: mown lanes, trucks, the HUD filled in.
    "match_hud": {"args": ["--level", "golden_prairie", "--seed", "3", "--frames", "300"]},
    # The user's harvester wrecked: the revive offer.
    "revive_offer": {"args": ["--level", "golden_prairie", "--seed", "3", "--frames", "150"], "input": [KILL]},
    # The revive declined: the collision result.
    "collision_result": {"args": ["--level", "golden_prairie", "--seed", "3", "--frames", "300"],
                         "input": [KILL, '{"t": 7.0, "tap": "ReviveScreen/NoThanks"}']},
    # A save one wheat short of the second field: a match, collect, and the field opens; the gift
    # on it bursts into the harvester (confetti, ribbons, a puff).
    "gift_burst": {"args": ["--level", "meadow", "--autopilot", "--seed", "4", "--ads", "nofill",
                            "--frames", "929"],
                   "input": ['{"t": 25.0, "option": "Force timeout"}',
                             '{"t": 28.0, "tap": "TimeoutUI/Buttons/Collect"}'],
                   "save": {"playerName": "Tester", "LastOpenLevelId": "meadow",
                            "HarvestedPlantsData": [{"id": "wheat", "count": 399}]}},
    # The clock run out: the time-out result with the final table.
    "timeout_result": {"args": ["--level", "golden_prairie", "--seed", "3", "--frames", "180"],
                       "input": ['{"t": 3.0, "option": "Force timeout"}']},
}


def render(game, scene, out_png, work):
    setup = SCENES[scene]
    args = [game, "--fps", "30", "--strict", "--data-dir", os.path.join(work, "data"),
            "--screenshot", out_png] + setup["args"]
    if setup.get("save"):
        os.makedirs(os.path.join(work, "data"), exist_ok=True)
        with open(os.path.join(work, "data", "preferences.json"), "w") as f:
            json.dump({"gamedata": json.dumps(setup["save"])}, f)
    if setup.get("input"):
        script = os.path.join(work, "input.jsonl")
        with open(script, "w") as f:
            f.write("\n".join(setup["input"]) + "\n")
        args += ["--input", script]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    env.pop("DISPLAY", None)
    run = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
    if run.returncode != 0:
        sys.exit(f"golden {scene}: the game exited {run.returncode}:\n{run.stdout[-2000:]}")


def differing_pixels(a, b, diff_png):
    """Pixels of a and b further apart than FUZZ; None when the sizes differ."""
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", FUZZ, a, b, diff_png],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    text = run.stderr.strip().split()[0] if run.stderr.strip() else ""
    try:
        return int(float(text))
    except ValueError:
        return None


def size_of(png):
    run = subprocess.run(["identify", "-format", "%w %h", png], stdout=subprocess.PIPE, text=True, check=True)
    w, h = run.stdout.split()
    return int(w), int(h)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--scene", choices=sorted(SCENES))
    ap.add_argument("--refresh", action="store_true")
    ap.add_argument("--artifacts", default=None)
    opts = ap.parse_args()
    scenes = [opts.scene] if opts.scene else sorted(SCENES)
    if not opts.refresh and not opts.scene:
        ap.error("--scene is needed to compare")
    failed = False
    for scene in scenes:
        golden = os.path.join(HERE, scene + ".png")
        with tempfile.TemporaryDirectory() as work:
            actual = os.path.join(work, scene + ".png")
            render(opts.game, scene, actual, work)
            if opts.refresh:
                shutil.copyfile(actual, golden)
                print(f"golden {scene}: refreshed")
                continue
            if not os.path.exists(golden):
                sys.exit(f"golden {scene}: no golden picture {golden} (make it with scripts/refresh-goldens)")
            diff = os.path.join(work, scene + "-diff.png")
            count = differing_pixels(actual, golden, diff)
            w, h = size_of(golden)
            allowed = int(w * h * TOLERANCE)
            ok = count is not None and count <= allowed
            print(f"golden {scene}: {count if count is not None else 'size differs'} pixels differ "
                  f"(at most {allowed} allowed)")
            if not ok:
                failed = True
                if opts.artifacts:
                    os.makedirs(opts.artifacts, exist_ok=True)
                    for f in (actual, diff):
                        if os.path.exists(f):
                            shutil.copy(f, opts.artifacts)
                    print(f"golden {scene}: the picture and the difference are in {opts.artifacts}; "
                          "if the change is meant, run scripts/refresh-goldens")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
