"""The battle's figures: for every row of datas/avatar.txt a skeleton descriptor at "xml" and its
sheet ("plist" with the picture "png"): a drawn body that fills the row's hit_rect, an emoji head
inside head_rect, limbs, the hero's gun bone (one display per gun of weapon.txt), the hats that
change.txt swaps, and every movement the tables ask for, keyed so the figure moves."""
import re
import zlib

from PIL import Image

import paint
import shapes
import sources
from registry import drawer

P = sources.placeholders

# Looks by role. kind: human (drawn body, emoji head), whole (the emoji is the whole body).
# shirt/pants are (top, bottom) gradients; hand: what the front hand holds.
NAVY = ((80, 130, 230), (30, 60, 150))
TEAL = ((80, 220, 210), (20, 130, 140))
RED = ((250, 110, 90), (170, 40, 40))
OLIVE = ((170, 190, 90), (90, 110, 40))
BROWN = ((190, 130, 80), (110, 70, 40))
PURPLE = ((190, 120, 240), (100, 50, 170))
DARKP = ((110, 90, 150), (50, 40, 80))
PANTS = ((90, 100, 130), (45, 50, 70))
LOOKS = {
    "hero1": dict(head="man-red-hair-default", shirt=NAVY, pants=PANTS, hand="gun", collar=(255, 255, 255)),
    "hero2": dict(head="woman-default", shirt=TEAL, pants=PANTS, hand="gun", collar=(255, 255, 255)),
    "hero3": dict(head="man-beard-default", shirt=RED, pants=PANTS, hand="gun", collar=(255, 255, 255)),
    "ally_gunner": dict(head="man-default", shirt=((120, 200, 120), (40, 120, 60)), pants=PANTS, hand="pistol"),
    "ally_blade": dict(head="woman-red-hair-default", shirt=((250, 180, 80), (190, 100, 30)), pants=PANTS,
                       hand="dagger"),
    "ally_mage": dict(head="man-mage-default", head_crop=(0.12, 0.0, 0.88, 0.72), shirt=PURPLE, pants=DARKP,
                      hand="magic-wand"),
    "grunt": dict(head="goblin", shirt=OLIVE, pants=BROWN, hand="club"),
    "dasher": dict(head="hot-face", shirt=((255, 160, 90), (200, 80, 40)), pants=DARKP, hand="dagger"),
    "hopper": dict(head="frog", shirt=((130, 220, 120), (50, 140, 70)), pants=((90, 160, 80), (40, 100, 40)),
                   hand="none"),
    "sneak": dict(head="alien", shirt=DARKP, pants=((70, 60, 100), (30, 25, 50)), hand="dagger"),
    "boomer": dict(head="skull", shirt=((160, 150, 140), (90, 80, 70)), pants=BROWN, hand="bomb"),
    "spitter": dict(head="nauseated-face", shirt=((150, 210, 90), (70, 140, 40)), pants=BROWN, hand="none"),
    "brute": dict(head="ogre", shirt=((200, 80, 90), (120, 30, 50)), pants=DARKP, hand="club", big=True),
    "grenadier": dict(head="robot", shirt=((150, 170, 190), (70, 90, 120)), pants=PANTS, hand="bomb"),
    "warlord": dict(head="angry-face-with-horns", shirt=((200, 60, 60), (110, 20, 30)), pants=DARKP, hand="axe",
                    armour=True, boss=True),
    "overlord": dict(head="dragon-face", shirt=((120, 90, 200), (50, 30, 110)), pants=DARKP, hand="magic-wand",
                     armour=True, boss=True, crown=True),
    "crow": dict(kind="whole", body="blackbird", wing=((120, 100, 190), (50, 40, 100))),
    "crab": dict(kind="whole", body="crab", armour=True, boss=True, crown=True),
    "saucer": dict(kind="whole", body="flying-saucer"),
}
HATS = {"hat": "billed-cap", "helmet": "military-helmet", "crown": "crown"}
MOVES = re.compile(r"^(idle|run|atk_hide|atk|load|magic|hit|hurt|dead|zhihui|tele_back|tele)(\d*)(_s)?$")


def digest_hue(name):
    return zlib.crc32(name.encode()) % 360


class Bone:
    def __init__(self, name, parent=None, x=0.0, y=0.0, z=0, displays=None, display=0):
        self.name, self.parent, self.x, self.y, self.z = name, parent, round(x, 2), round(y, 2), z
        self.displays = displays or []
        self.display = display if self.displays else -1

    def json(self):
        d = {"name": self.name}
        if self.parent:
            d["parent"] = self.parent
        if self.x:
            d["x"] = self.x
        if self.y:
            d["y"] = self.y
        if self.z:
            d["z"] = self.z
        d["displays"] = self.displays
        if self.displays and self.display != 0:
            d["display"] = self.display
        return d


class Figure:
    """One avatar's pictures, bones and movements."""

    def __init__(self, ctx, aid, plan_entry, guns):
        self.ctx = ctx
        self.row = plan_entry["row"]
        self.role = self.row.get("role", "").strip() or f"avatar{aid}"
        self.names = plan_entry["names"]
        self.extra_bones = sorted(plan_entry["bones"])
        self.swaps = sorted(plan_entry["displays"])
        desc = P.make_descriptor(aid, plan_entry)
        self.W, self.H = desc["size"]
        self.facing = -1 if P.to_int(self.row.get("isleft")) > 0 else 1
        hits = P.rects(self.row.get("hit_rect"))
        heads = P.rects(self.row.get("head_rect"))
        self.hit = hits[0] if hits else [0, 0, self.W, self.H]
        self.head = heads[0] if heads else [self.W * 0.3, self.H * 0.75, self.W * 0.4, self.H * 0.25]
        self.look = LOOKS.get(self.role)
        if self.look is None:
            ctx.log(f"{self.role}: no look of its own; drawn as a generic figure")
            hue = digest_hue(self.role)
            base = paint.mix((200, 80, 80), (80, 80, 200), (hue % 100) / 100)
            self.look = dict(head="goblin", shirt=(paint.lighter(base, 0.3), paint.darker(base, 0.6)), pants=PANTS,
                             hand="club")
        self.guns = guns if self.look.get("hand") == "gun" else []
        self.frames = {}   # sheet frame name -> picture
        self.bones = []
        self.flash = set()  # bones with a flash display at index 1

    # -- pictures ---------------------------------------------------------------------
    def frame(self, part, img):
        name = f"{self.role}_{part}.png"
        self.frames[name] = img
        return name

    def head_picture(self):
        ex, ey, ew, eh = self.head
        look = self.look
        s = int(min(ew, eh))
        crop = look.get("head_crop")
        if crop:
            big = paint.emoji(look["head"], s * 2)
            box = [int(v * s * 2) for v in crop]
            img = big.crop(box)
            img = paint.fit(img, s, s)
        else:
            img = paint.emoji(look["head"], s, flip=self.facing < 0)
        return img, s

    def build_human(self):
        look, f = self.look, self.facing
        hx, hy, hw, hh = self.hit
        ex, ey, ew, eh = self.head
        head_img, s = self.head_picture()
        big = look.get("big")
        cx = hx + hw / 2
        neck = ey + eh * 0.18                     # the torso's top, under the chin
        leg_h = max(8.0, (neck - hy) * 0.36)
        tw = hw * (0.74 if big else 0.62)
        th = neck - leg_h + 6
        lw = max(6.0, tw * 0.3)
        body_cx = cx - f * hw * 0.04
        self.bones.append(Bone("shadow", x=cx, y=2, z=-3,
                               displays=[self.frame("shadow", shapes.blob_shadow(int(hw * 1.1), 14))]))
        self.bones.append(Bone("root", x=0, y=0, z=0))
        leg = shapes.capsule(lw, leg_h + 6, look["pants"])
        boot = paint.new(int(lw * 1.6), int(leg_h + 6))
        boot.alpha_composite(leg, (int(lw * 0.3), 0))
        shoe = shapes.capsule(lw * 1.5, min(10, leg_h * 0.45), ((90, 70, 60), (40, 30, 25)), horizontal=True)
        boot.alpha_composite(shoe, (0 if f < 0 else int(lw * 0.1), boot.height - shoe.height))
        leg_name = self.frame("leg", boot)
        for side, dx, z in (("b", -0.2, -2), ("f", 0.2, -1)):
            self.bones.append(Bone(f"hip_{side}", "root", x=body_cx + f * tw * dx, y=leg_h + 2, z=z))
            self.bones.append(Bone(f"leg_{side}", f"hip_{side}", x=0, y=-(leg_h + 6) / 2 + 2, displays=[leg_name]))
        self.bones.append(Bone("waist", "root", x=body_cx, y=leg_h, z=1))
        armour = look.get("armour")
        t_img = shapes.torso(tw, th, look["shirt"], belt=((110, 70, 40), (60, 35, 15)), facing_right=f > 0,
                             collar=look.get("collar"), armour=armour)
        rage = paint.tinted(t_img, (255, 40, 30), 0.35)
        self.bones.append(Bone("body", "waist", x=0, y=th / 2 - 3, z=0,
                               displays=[self.frame("body", t_img), self.frame("body_flash", paint.whiten(t_img, 0.75)),
                                         self.frame("body_rage", rage)]))
        self.flash.add("body")
        body_y = leg_h + th / 2 - 3      # the body bone in figure space
        head_cx, head_cy = ex + ew / 2, ey + eh / 2
        self.bones.append(Bone("head", "body", x=head_cx - body_cx, y=head_cy - body_y, z=2,
                               displays=[self.frame("head", head_img), self.frame("head_flash", paint.whiten(head_img, 0.7)),
                                         self.frame("head_rage", paint.tinted(head_img, (255, 40, 30), 0.3))]))
        self.flash.add("head")
        # what change.txt swaps sits on the head; bosses wear a crown
        hats = list(self.extra_bones)
        if look.get("crown") and "crown" not in hats:
            hats.append("crown")
        for b in hats:
            pic = paint.emoji(HATS.get(b, "billed-cap"), int(s * 0.9), flip=self.facing < 0)
            own = f"{self.role}_{b}.png" if b not in self.extra_bones else None
            displays = [self.frame(b, pic)] if own else []
            self.bones.append(Bone(b, "head", x=0, y=s * 0.42, z=3, displays=displays))
        # the front arm and what its hand holds
        sh_x, sh_y = f * tw * 0.28, th / 2 - 10
        self.bones.append(Bone("shoulder", "body", x=sh_x, y=sh_y, z=4))
        arm_len = hw * 0.3
        arm = shapes.capsule(arm_len + lw * 0.8, lw * 0.8, look["shirt"], horizontal=True)
        if f < 0:
            arm = arm.transpose(Image.FLIP_LEFT_RIGHT)
        hand = shapes.capsule(lw * 0.8, lw * 0.8, ((255, 220, 170), (220, 160, 110)))
        arm.alpha_composite(hand, (arm.width - hand.width if f > 0 else 0, 0))
        self.bones.append(Bone("arm", "shoulder", x=f * arm_len / 2, y=-2, z=0, displays=[self.frame("arm", arm)]))
        hold = look.get("hand", "none")
        gx = f * arm_len * 0.95
        if hold == "gun":
            gw, gh = hw * 0.62, hw * 0.62 * 0.6
            displays = []
            for gid, gname in self.guns:
                displays.append(self.frame(f"gun{gid}", shapes.gun(shapes.gun_kind(gname), int(gw), int(gh),
                                                                   facing_right=f > 0)))
            self.bones.append(Bone("gun", "shoulder", x=gx + f * gw * 0.18, y=-2, z=1, displays=displays))
        elif hold == "pistol":
            gw = hw * 0.5
            self.bones.append(Bone("gun", "shoulder", x=gx + f * gw * 0.15, y=-2, z=1, displays=[
                self.frame("gun", shapes.gun("pistol", int(gw), int(gw * 0.6), facing_right=f > 0))]))
        elif hold == "club":
            cl = shapes.capsule(hw * 0.55, max(7, lw * 0.7), paint.WOOD, horizontal=True)
            knob = shapes.capsule(hw * 0.22, max(12, lw * 1.2), ((170, 120, 80), (100, 60, 30)))
            club = paint.new(cl.width + 4, knob.height + 4)
            club.alpha_composite(cl, (0, (club.height - cl.height) // 2))
            club.alpha_composite(knob, (club.width - knob.width - 2, 2))
            club = club.rotate(25, expand=True, resample=Image.BICUBIC)
            if f < 0:
                club = club.transpose(Image.FLIP_LEFT_RIGHT)
            self.bones.append(Bone("weapon", "shoulder", x=gx + f * club.width * 0.3, y=club.height * 0.2, z=1,
                                   displays=[self.frame("weapon", club)]))
        elif hold != "none":
            size = int(hw * (0.45 if hold in ("bomb", "dagger") else 0.6))
            self.bones.append(Bone("weapon", "shoulder", x=gx + f * size * 0.2, y=size * 0.15, z=1,
                                   displays=[self.frame("weapon", paint.emoji(hold, size, flip=f < 0))]))
        # the back arm, behind the body
        back = shapes.capsule(lw * 0.75, th * 0.6, look["shirt"])
        self.bones.append(Bone("arm_b", "body", x=-f * tw * 0.3, y=th * 0.05, z=-1, displays=[self.frame("arm_b", back)]))

    def build_whole(self):
        look, f = self.look, self.facing
        hx, hy, hw, hh = self.hit
        ex, ey, ew, eh = self.head
        img = paint.emoji(look["body"], int(max(hw, hh)), flip=f < 0)
        bbox = img.getbbox() or (0, 0, img.width, img.height)
        img = img.crop(bbox).resize((int(hw), int(hh)), Image.LANCZOS)
        if look.get("armour"):
            plate = paint.new(img.width, img.height)
            c = paint.Canvas(img.width, img.height)
            c.rect((hw * 0.28, hh * 0.34, hw * 0.72, hh * 0.7), c.grad((0, hh * 0.34, 0, hh * 0.7), *paint.STEEL),
                   rim=paint.darker(paint.STEEL[1], 0.5), rim_px=2, radius=hh * 0.12)
            plate = c.done()
            plate.putalpha(Image.composite(plate.getchannel("A"), Image.new("L", plate.size, 0), img.getchannel("A")))
            img.alpha_composite(plate)
        cx, cy = hx + hw / 2, hy + hh / 2
        flying = P.to_int(self.row.get("move_type")) == 2 or self.role == "saucer"
        if not flying:
            self.bones.append(Bone("shadow", x=cx, y=2, z=-3,
                                   displays=[self.frame("shadow", shapes.blob_shadow(int(hw * 1.05), 16))]))
        self.bones.append(Bone("root", x=0, y=0, z=0))
        self.bones.append(Bone("waist", "root", x=cx, y=hy, z=1))
        self.bones.append(Bone("body", "waist", x=0, y=hh / 2, displays=[
            self.frame("body", img), self.frame("body_flash", paint.whiten(img, 0.75)),
            self.frame("body_rage", paint.tinted(img, (255, 40, 30), 0.35))]))
        self.flash.add("body")
        # the head: the part of the body inside head_rect, drawn again on its own bone so it can move
        x0, y0 = int(ex - hx), int(hh - (ey - hy) - eh)
        head = img.crop((max(0, x0), max(0, y0), max(1, min(img.width, x0 + int(ew))), max(1, min(img.height, y0 + int(eh)))))
        self.bones.append(Bone("head", "body", x=ex + ew / 2 - cx, y=ey + eh / 2 - cy, z=2, displays=[
            self.frame("head", head), self.frame("head_flash", paint.whiten(head, 0.7)),
            self.frame("head_rage", paint.tinted(head, (255, 40, 30), 0.3))]))
        self.flash.add("head")
        if look.get("wing"):
            wing = shapes.capsule(hw * 0.55, hh * 0.32, look["wing"], horizontal=True)
            self.bones.append(Bone("wing", "body", x=-f * hw * 0.05, y=hh * 0.12, z=3, displays=[self.frame("wing", wing)]))
        if look.get("crown"):
            s = int(min(ew, eh) * 0.9)
            self.bones.append(Bone("crown", "head", x=0, y=eh / 2 + s * 0.25, z=3,
                                   displays=[self.frame("crown", paint.emoji("crown", s))]))
        for b in self.extra_bones:
            if b != "crown" or not look.get("crown"):
                self.bones.append(Bone(b, "head", x=0, y=eh / 2, z=3))

    # -- movements --------------------------------------------------------------------
    def rest(self, name):
        for b in self.bones:
            if b.name == name:
                return b
        return None

    def movement(self, name, frames):
        m = MOVES.match(name)
        fam, digits, rage = (m.group(1), m.group(2), bool(m.group(3))) if m else ("idle", "", False)
        n = max(1, frames)
        last = n - 1
        f = self.facing
        tracks = {}
        have = {b.name for b in self.bones}

        def key(bone, frame, dx=0.0, dy=0.0, rot=None, sx=None, sy=None, display=None):
            if bone not in have:
                return
            b = self.rest(bone)
            frame = int(max(0, min(last, round(frame))))
            k = {"frame": frame}
            if dx or dy:
                k["x"] = round(b.x + dx, 2)
                k["y"] = round(b.y + dy, 2)
            if rot is not None:
                k["rotation"] = round(rot, 2)
            if sx is not None:
                k["scaleX"] = round(sx, 3)
            if sy is not None:
                k["scaleY"] = round(sy, 3)
            if display is not None:
                k["display"] = display
            keys = tracks.setdefault(bone, [])
            if keys and keys[-1]["frame"] >= frame:
                if keys[-1]["frame"] == frame:
                    keys[-1].update(k)
                return
            keys.append(k)

        def spots(*shares):
            out = []
            for s in shares:
                v = int(round(s * last))
                if not out or v > out[-1]:
                    out.append(v)
            return out

        hh = self.hit[3]
        show = 2 if rage else 0
        if fam in ("idle", "zhihui", "atk_hide", "load", "magic") or fam == "run" or fam == "atk":
            # the look of the movement's whole length: enraged or not
            for b in ("body", "head"):
                key(b, 0, display=show)
        if fam == "idle":
            p = spots(0, 0.5, 1)
            a, b_, c = p[0], p[len(p) // 2], p[-1]
            key("waist", a, dy=0)
            key("waist", b_, dy=-max(1.5, hh * 0.015), sy=1.0)
            key("waist", c, dy=0)
            key("body", a, sx=1.0, sy=1.0)
            key("body", b_, sx=1.03, sy=0.97)
            key("body", c, sx=1.0, sy=1.0)
            key("head", a, dy=0, rot=0)
            key("head", b_, dy=max(1.5, hh * 0.012), rot=3 * f)
            key("head", c, dy=0, rot=0)
            key("wing", a, rot=0)
            key("wing", b_, rot=-25 * f)
            key("wing", c, rot=0)
            key("shoulder", a, rot=0)
            key("shoulder", b_, rot=-4 * f)
            key("shoulder", c, rot=0)
        elif fam == "run":
            q = spots(0, 0.25, 0.5, 0.75, 1)
            bounce = max(3.0, hh * 0.04)
            for i, fr in enumerate(q):
                up = bounce if i % 2 == 1 else 0
                key("waist", fr, dy=up, rot=8 * f)
                swing = 28 if i % 4 == 0 else (-28 if i % 4 == 2 else 0)
                key("hip_f", fr, rot=swing * f)
                key("hip_b", fr, rot=-swing * f)
                key("arm_b", fr, rot=-swing * 0.8 * f)
                key("wing", fr, rot=(-40 if i % 2 == 0 else 20) * f)
                key("head", fr, dy=-up * 0.3)
                key("shadow", fr, sx=1.0 if i % 2 == 0 else 0.85)
        elif fam == "atk":
            melee = self.look.get("hand") in ("club", "dagger", "axe") or (self.look.get("kind") == "whole")
            if melee:
                p = spots(0, 0.3, 0.5, 0.75, 1)
                key("waist", p[0], dx=0, rot=0)
                key("waist", p[1 % len(p)], dx=-4 * f, rot=-10 * f)
                key("waist", p[2 % len(p)], dx=14 * f, rot=14 * f)
                key("waist", p[-1], dx=0, rot=0)
                key("shoulder", p[0], rot=0)
                key("shoulder", p[1 % len(p)], rot=-80 * f)
                key("shoulder", p[2 % len(p)], rot=50 * f)
                key("shoulder", p[-1], rot=0)
                key("head", p[2 % len(p)], rot=8 * f)
                key("head", p[-1], rot=0)
            else:
                kick = min(last, 1)
                back = min(last, 5)
                key("shoulder", 0, rot=0)
                key("shoulder", kick, rot=-16 * f)
                key("shoulder", back, rot=0)
                key("waist", 0, dx=0)
                key("waist", kick, dx=-4 * f)
                key("waist", back, dx=0)
                key("gun", 0, dx=0)
                key("gun", kick, dx=-5 * f)
                key("gun", back, dx=0)
                key("weapon", 0, rot=0)
                key("weapon", kick, rot=-20 * f)
                key("weapon", back, rot=0)
                key("body", kick, sx=1.04, sy=0.97)
                key("body", back, sx=1.0, sy=1.0)
                key("wing", kick, rot=-35 * f)
                key("wing", back, rot=0)
            if last >= 1 and "waist" not in tracks and "body" in tracks:
                key("body", last, sx=1.0, sy=1.0)
        elif fam == "atk_hide":
            p = spots(0, 0.3, 1)
            key("waist", p[0], dy=0, sy=1.0)
            key("waist", p[-1] if len(p) < 2 else p[1], dy=-hh * 0.1, sy=0.9)
            key("waist", p[-1], dy=-hh * 0.1, sy=0.9)
            key("shoulder", p[-1], rot=20 * f)
        elif fam == "load":
            p = spots(0, 0.35, 0.7, 1)
            key("shoulder", p[0], rot=0)
            key("shoulder", p[1 % len(p)], rot=40 * f)
            key("shoulder", p[2 % len(p)], rot=40 * f)
            key("shoulder", p[-1], rot=0)
            key("gun", p[0], rot=0)
            key("gun", p[1 % len(p)], rot=30 * f)
            key("gun", p[-1], rot=0)
            key("head", p[1 % len(p)], rot=12 * f)
            key("head", p[-1], rot=0)
        elif fam == "magic":
            p = spots(0, 0.3, 0.6, 1)
            key("shoulder", p[0], rot=0)
            key("shoulder", p[1 % len(p)], rot=-110 * f)
            key("shoulder", p[2 % len(p)], rot=-100 * f)
            key("shoulder", p[-1], rot=0)
            key("body", p[1 % len(p)], sx=1.06, sy=1.06)
            key("body", p[-1], sx=1.0, sy=1.0)
            key("head", p[1 % len(p)], dy=3, rot=-8 * f)
            key("head", p[-1], dy=0, rot=0)
        elif fam == "zhihui":
            p = spots(0, 0.2, 0.4, 0.6, 0.8, 1)
            for i, fr in enumerate(p):
                key("shoulder", fr, rot=(-120 if i % 2 else -95) * f if 0 < i < len(p) - 1 else 0)
            key("head", p[0], rot=0)
            key("head", p[len(p) // 2], rot=-8 * f)
            key("head", p[-1], rot=0)
        elif fam in ("hit", "hurt"):
            strong = fam == "hurt"
            p1, p2 = min(last, 1), min(last, 2 if not strong else 3)
            end = min(last, max(p2 + 1, int(last * 0.8)))
            for b in ("body", "head"):
                key(b, 0, display=1)
                key(b, p2, display=show)
            kb = (12 if strong else 6)
            key("root", 0, dx=0)
            key("root", p1, dx=-kb * f)
            key("root", end, dx=0)
            key("waist", 0, rot=0)
            key("waist", p1, rot=-(14 if strong else 6) * f)
            key("waist", end, rot=0)
            key("head", p1, rot=-(18 if strong else 8) * f)
            key("head", end, rot=0)
        elif fam == "dead":
            p = spots(0, 0.1, 0.45, 0.6, 1)
            for b in ("body", "head"):
                key(b, 0, display=1)
                key(b, p[1 % len(p)], display=0)
            lie = hh * 0.28
            key("waist", p[0], dy=0, rot=0)
            key("waist", p[2 % len(p)], dy=-lie * 0.6, rot=-70 * f)
            key("waist", p[3 % len(p)], dy=-lie, rot=-88 * f)
            key("waist", p[-1], dy=-lie, rot=-88 * f)
            key("root", p[0], dx=0)
            key("root", p[2 % len(p)], dx=-10 * f)
            key("hip_f", p[2 % len(p)], rot=-50 * f)
            key("hip_b", p[2 % len(p)], rot=-30 * f)
            key("head", p[3 % len(p)], rot=-20 * f)
            key("wing", p[2 % len(p)], rot=60 * f)
            key("shadow", p[0], sx=1.0)
            key("shadow", p[-1], sx=1.4)
        elif fam in ("tele", "tele_back"):
            p = spots(0, 0.5, 1)
            seq = [(1.0, 1.0), (0.5, 1.3), (0.05, 1.8)]
            if fam == "tele_back":
                seq = seq[::-1]
            for fr, (sx, sy) in zip(p, seq if len(p) == 3 else [seq[0], seq[-1]]):
                key("root", fr, sx=sx, sy=sy)
            for b in ("body", "head"):
                key(b, 0, display=1)
                key(b, last, display=0 if fam == "tele_back" else 1)
        if self.guns and fam != "zhihui":
            # the hero's movements carry the gun id: the gun bone shows that gun
            ids = [g for g, _ in self.guns]
            gid = 0
            for cut in (len(digits), len(digits) - 1):
                if cut > 0 and int(digits[:cut]) in ids:
                    gid = int(digits[:cut])
                    break
            if gid in ids:
                key("gun", 0, display=ids.index(gid))
        out = {"name": name, "frames": n, "loop": fam in P.LOOPING}
        tracks = {b: k for b, k in tracks.items() if k}
        if not any(any(set(k) - {"frame", "display"} for k in ks) for ks in tracks.values()):
            # every movement moves some bone: a small breath at the least
            key("waist", 0, dy=0)
            key("waist", max(1, last // 2) if last else 0, dy=-1.5)
            tracks = {b: k for b, k in tracks.items() if k}
        if tracks:
            out["tracks"] = tracks
        return out

    # -- output -----------------------------------------------------------------------
    def write(self):
        if self.look.get("kind") == "whole":
            self.build_whole()
        else:
            self.build_human()
        for d in self.swaps:
            # the skins change.txt swaps in (worn and dropped), as frames of the figure's sheet
            base = d.rsplit("/", 1)[-1].split("_")[0]
            s = int(min(self.head[2], self.head[3]) * 0.9)
            pic = paint.emoji(HATS.get(base, "billed-cap"), s, flip=self.facing < 0)
            if d.endswith("_off.png"):
                pic = pic.rotate(-35 * self.facing, expand=True, resample=Image.BICUBIC)
            self.frames[d] = pic
        for b in self.bones:
            if b.name in self.extra_bones and not b.displays:
                worn = [d for d in self.swaps if not d.endswith("_off.png") and b.name in d.rsplit("/", 1)[-1]]
                if worn:
                    b.displays, b.display = [worn[0]], 0
        desc = {"format": "zavel-armature", "version": 1, "name": self.role, "size": [self.W, self.H],
                "anchor": [0.5, 0.0], "fps": P.FPS, "bones": [b.json() for b in self.bones],
                "movements": [self.movement(n, fr) for n, fr in sorted(self.names.items())]}
        png, plist, xml = (self.row.get(k, "").strip() for k in ("png", "plist", "xml"))
        if png and plist:
            self.ctx.out.sheet(png, plist, frames=self.frames)
        if xml:
            head = {k: v for k, v in desc.items() if k not in ("bones", "movements")}
            import json
            text = json.dumps(head, separators=(", ", ": "))[:-1]
            bones = ",\n  ".join(json.dumps(b, separators=(", ", ": ")) for b in desc["bones"])
            moves = ",\n  ".join(json.dumps(m, separators=(", ", ": ")) for m in desc["movements"])
            self.ctx.out.text(xml, text + ', "bones": [\n  ' + bones + '\n], "movements": [\n  ' + moves + "\n]}\n")


@drawer("figures", "skeletons and sheets of every avatar: heroes, allies, monsters, the saucer")
def figures(ctx):
    plan = ctx.src.plan()
    guns = [(P.to_int(r["id"]), r.get("name", "")) for r in ctx.src.table("weapon")]
    for aid, entry in sorted(plan.avatars.items()):
        Figure(ctx, aid, entry, guns).write()
