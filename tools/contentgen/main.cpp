// gooler_contentgen: turns readable content sources into the prefabs and icons the game
// loads, as gooler_tablegen does for the text tables.
//
//   content/Prefabs/Source/SmallWeapons.tsv  -> Prefabs/Weapon/SmallWeapon/Smallweapon_<kind>_lv<L>.json,
//                                               Prefabs/Weapon/SmallWeapon/Bullet/SmallBullet_<Kind>.json,
//                                               UI/Texture/UITexture/hud/Weaponicon/icon_Loot<Kind>.png
//   content/UI/Texture/Source/Icons.tsv      -> one placeholder icon per row (path, shape, colour, label)
//   content/UI/Texture/Source/RoleIcons.tsv  -> UI/Texture/UITexture/card/icon_in/<RoleType>.png for every
//                                               role of Config/RoleClass/RoleClassConfig (its class's
//                                               colour) and every role listed by name
//   content/Prefabs/Source/DeadEnemy.tsv     -> Prefabs/AllItem/DeadEnemy/Dead_<role>.json, coloured by
//                                               the role classes of Config/RoleClass/RoleClassConfig.json
//   the enemy templates and their controllers: see EnemyContent.h; the bosses: see BossContent.h
//   the hero, its skin materials and the playable bodies: see PlayerContent.h
//   the upgrade, skin, shop and property screens and the role preview models: see ScreenContent.h
//   the slime farm's tuning: see FarmContent.h
//   content/Prefabs/Source/Campaign.tsv      -> the main campaign (see StageContent.h) and each chapter's
//                                               map picture Entities/Textures/MapImage/Chapter_<c>.png
//   the Race rows, tracks and targets: see RaceContent.h
//   the cleaning rows, stages, rubbish and scenes: see CleanContent.h
//   the Survive rows, arenas, heads-up clock and result panel: see SurviveContent.h
//   the hub's city defence (attackers, girls, the chest, the defence itself): see DefenceContent.h
//
// Source format: as the table sources (tab-separated, "#" lines are comments). Outputs are
// written only when they change; --check fails when one is missing or stale.
//
//   gooler_contentgen CONTENT_DIR
//   gooler_contentgen --check CONTENT_DIR
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/contentgen/BodyPlans.h"
#include "tools/contentgen/BossContent.h"
#include "tools/contentgen/CleanContent.h"
#include "tools/contentgen/ContentGen.h"
#include "tools/contentgen/DefenceContent.h"
#include "tools/contentgen/EnemyContent.h"
#include "tools/contentgen/FarmContent.h"
#include "tools/contentgen/PlayerContent.h"
#include "tools/contentgen/RaceContent.h"
#include "tools/contentgen/StageContent.h"
#include "tools/contentgen/SurviveContent.h"
#include "tools/contentgen/ScreenContent.h"

using namespace contentgen;

namespace {

// ---- icons ---------------------------------------------------------------------------------

struct FontFace {
  // stbtt_InitFont keeps a pointer to these bytes and makes no copy, so `data` must live as long
  // as `info` and must not be changed. A copied FontFace would have an `info` that still points
  // into the original's bytes.
  std::string data;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Loads the font on the first call and keeps it for the whole run. When the file can't be read or
// parsed, `ok` stays false and Icon draws its shapes without labels.
FontFace& Font() {
  static FontFace f = [] {
    FontFace face;
    if (ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", face.data) &&
        stbtt_InitFont(&face.info, reinterpret_cast<const unsigned char*>(face.data.data()), 0))
      face.ok = true;
    return face;
  }();
  return f;
}

// stb_image_write hands over the encoded PNG in one or more pieces. `ctx` is the std::string that
// collects them, so each piece is appended and none replaces what came before.
void PngWriter(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size)); }

// A `size` square icon: a filled shape of `rgb` with a dark rim and `label` in white.
std::string Icon(const std::string& shape, const float rgb[3], const std::string& label, int size = 96) {
  // Four bytes a pixel, all zero, so whatever the shape doesn't cover stays fully transparent.
  std::vector<unsigned char> px(static_cast<size_t>(size * size * 4), 0);
  // For 96 pixels the centre is 47.5 and the radius 44.16, which leaves a margin of a few pixels
  // around a circle or square.
  const float c = (size - 1) * 0.5f, r = size * 0.46f;
  // Tells whether a point lies in the shape after its radius is reduced by `shrink`. The same test
  // with 0 and with 4 gives the outline and the area inside the rim. A shape name that is none of
  // the three tested here ends up as the rounded square, without an error.
  auto inside = [&](float x, float y, float shrink) {
    float dx = x - c, dy = y - c, rr = r - shrink;
    if (shape == "circle") return dx * dx + dy * dy <= rr * rr;
    if (shape == "diamond") return std::fabs(dx) + std::fabs(dy) <= rr * 1.3f;
    if (shape == "shield") {
      if (dy < 0) return std::fabs(dx) <= rr && dy >= -rr;  // flat top half (y grows downward)
      // The lower half is half an ellipse, rr wide to each side and about 1.095 * rr deep (the
      // root of 1.2). At dy = 0 it is as wide as the flat top, so the two halves join without a
      // step.
      return dx * dx / (rr * rr) + dy * dy / (rr * rr * 1.2f) <= 1;
    }
    // rounded square
    float corner = rr * 0.3f, ax = std::fabs(dx), ay = std::fabs(dy);
    if (ax > rr || ay > rr) return false;
    // Only a point that is near the edge in both directions is in a corner, and there it is
    // measured against the corner's circle. Everything else within rr is inside.
    if (ax > rr - corner && ay > rr - corner) {
      float ex = ax - (rr - corner), ey = ay - (rr - corner);
      return ex * ex + ey * ey <= corner * corner;
    }
    return true;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      unsigned char* p = &px[static_cast<size_t>((y * size + x) * 4)];
      if (!inside(x + 0.5f, y + 0.5f, 0)) continue;
      // In the shape but no longer in it once it is 4 pixels smaller. The rim doesn't scale with
      // `size`, so a large icon has a relatively thinner one. It is painted at 45 % of the
      // colour's brightness.
      bool rim = !inside(x + 0.5f, y + 0.5f, 4);
      float k = rim ? 0.45f : 1.f;
      p[0] = static_cast<unsigned char>(std::lround(rgb[0] * k * 255));
      p[1] = static_cast<unsigned char>(std::lround(rgb[1] * k * 255));
      p[2] = static_cast<unsigned char>(std::lround(rgb[2] * k * 255));
      p[3] = 255;
    }
  FontFace& font = Font();
  if (font.ok && !label.empty()) {
    // Lines at "\n"; the largest size at which every line fits 84 % of the width, at most
    // 30 px, centred as a block.
    std::vector<std::string> lines;
    // Runs at least once, so a label without a break gives one line. "A\nB" gives "A" and "B", and
    // a break at the end gives an empty last line that still takes up height.
    for (size_t at = 0;;) {
      size_t nl = label.find('\n', at);
      lines.push_back(label.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    auto widthOf = [&](const std::string& line, float scale) {
      int width = 0;
      for (char ch : line) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font.info, ch, &adv, &lsb);
        width += static_cast<int>(adv * scale);
      }
      return width;
    };
    // Besides the width, the block's height is limited to 80 % of the icon. At 96 pixels that is
    // 76.8: two lines fit at 30 (60 high), while three come down to 25 (75 high). The search ends
    // at 8 even if the text still doesn't fit; what sticks out is clipped when drawn.
    float px_h = 30;
    for (;; px_h -= 1) {
      float scale = stbtt_ScaleForPixelHeight(&font.info, px_h);
      int widest = 0;
      for (const std::string& line : lines) widest = std::max(widest, widthOf(line, scale));
      if ((widest <= size * 0.84f && px_h * static_cast<float>(lines.size()) <= size * 0.8f) || px_h <= 8) break;
    }
    float scale = stbtt_ScaleForPixelHeight(&font.info, px_h);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    const float lineStep = px_h * 1.1f;
    // `descent` is negative, so half of ascent + descent is how far a baseline must lie below the
    // centre for its line to look centred. The last term lifts the first line by half the block's
    // steps, which is 16.5 pixels for two lines at size 30.
    float firstBaseline = size * 0.5f + (ascent + descent) * scale * 0.5f - lineStep * (static_cast<float>(lines.size()) - 1) * 0.5f;
    for (size_t li = 0; li < lines.size(); ++li) {
      const std::string& line = lines[li];
      // Every line is centred by its own width, so lines of different length share the middle and
      // not the left edge.
      float penX = (size - widthOf(line, scale)) * 0.5f;
      int baseline = static_cast<int>(firstBaseline + lineStep * static_cast<float>(li));
      for (char ch : line) {
        int adv, lsb, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&font.info, ch, &adv, &lsb);
        // The box is relative to the pen and the baseline, with y growing downward. y0 is
        // therefore negative for glyphs that rise above the baseline, and baseline + y0 is the
        // glyph's top row.
        stbtt_GetCodepointBitmapBox(&font.info, ch, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // A space has an empty box: nothing is drawn, but the pen still moves on below.
        if (w > 0 && h > 0) {
          std::vector<unsigned char> glyph(static_cast<size_t>(w * h));
          stbtt_MakeCodepointBitmap(&font.info, glyph.data(), w, h, w, scale, scale, ch);
          int ox = static_cast<int>(penX) + x0, oy = baseline + y0;
          for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
              int X = ox + gx, Y = oy + gy;
              // Drops glyph pixels outside the icon. Without this, a label too wide even at the
              // smallest size would write into neighbouring rows or past the buffer.
              if (X < 0 || Y < 0 || X >= size || Y >= size) continue;
              float a = glyph[static_cast<size_t>(gy * w + gx)] / 255.f;
              unsigned char* p = &px[static_cast<size_t>((Y * size + X) * 4)];
              // Mixes the pixel with white by the glyph's coverage. A channel of 100 under a
              // coverage of 0.2 becomes 100 * 0.8 + 255 * 0.2 = 131.
              for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::lround(p[k] * (1 - a) + 255 * a));
              // Taking the larger alpha keeps the shape opaque under soft glyph edges, and makes
              // text visible where it runs over the transparent margin.
              p[3] = static_cast<unsigned char>(std::max<int>(p[3], static_cast<int>(std::lround(a * 255))));
            }
        }
        penX += adv * scale;
      }
    }
  }
  std::string png;
  stbi_write_png_to_func(PngWriter, &png, size, size, 4, px.data(), size * 4);
  return png;
}

// Without the source file there is nothing to do, and that is no error. A bad row is reported and
// skipped, and the rows after it are still made.
void GenerateIcons(const fs::path& file) {
  if (!fs::exists(file)) return;
  for (const Row& r : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(r.line);
    if (r.cols.size() != 4 && r.cols.size() != 5) {
      Error(where, "needs 4 or 5 columns: path, shape, colour, label[, size in pixels]");
      continue;
    }
    float rgb[3];
    if (!ParseColor(r.cols[2], rgb)) {
      Error(where, "bad colour '" + r.cols[2] + "' (use #RRGGBB)");
      continue;
    }
    double size = 96;
    // The limits are checked before the size is cut to a whole number for Icon, so the pixel
    // buffer can't come out empty or huge. With four columns the size stays 96.
    if (r.cols.size() == 5 && (!Number(r.cols[4], size) || size < 16 || size > 512)) {
      Error(where, "size must be a number of pixels from 16 to 512");
      continue;
    }
    Emit(r.cols[0] + ".png", Icon(r.cols[1], rgb, r.cols[3], static_cast<int>(size)));
  }
}

// Each chapter's map picture "Entities/Textures/MapImage/Chapter_<c>" (the key of its name):
// the chapter number on its band's floor colour (content/Prefabs/Source/Campaign.tsv).
void GenerateMapImages(const fs::path& campaignFile) {
  for (const Row& r : ReadRows(campaignFile)) {
    double first = 0, last = 0;
    float rgb[3];
    // Rows that lack a column or don't parse are passed over without an error here.
    if (r.cols.size() < 5 || !Number(r.cols[0], first) || !Number(r.cols[1], last) || !ParseColor(r.cols[4], rgb)) continue;
    // Both ends count: a row from 1 to 3 gives Chapter_1, Chapter_2 and Chapter_3. A row whose
    // last chapter is below its first gives none.
    for (int c = static_cast<int>(first); c <= static_cast<int>(last); ++c)
      Emit("Entities/Textures/MapImage/Chapter_" + std::to_string(c) + ".png", Icon("square", rgb, std::to_string(c), 192));
  }
}

// A long role name on two lines, split at the capital nearest its middle ("Flamethrower",
// "Trooper").
std::string RoleLabel(const std::string& name) {
  // Up to nine characters stay on one line, even when there is a capital to split at.
  if (name.size() <= 9) return name;
  // 0 means that no split was found. It can't be a real result, because the search starts at 1 and
  // so passes over the name's first letter.
  size_t best = 0;
  // Compares |2 * i - length|, twice the distance from the middle, to stay in whole numbers. In
  // "BigRedRobot" (11 letters) the capital at 3 scores 5 and the one at 6 scores 1, so the label
  // is "BigRed" over "Robot". On a tie the earlier capital wins, and a name without a further
  // capital stays whole.
  for (size_t i = 1; i < name.size(); ++i)
    if (std::isupper(static_cast<unsigned char>(name[i])) &&
        (best == 0 || std::abs(static_cast<int>(i) * 2 - static_cast<int>(name.size())) < std::abs(static_cast<int>(best) * 2 - static_cast<int>(name.size()))))
      best = i;
  return best ? name.substr(0, best) + "\n" + name.substr(best) : name;
}

// Role icons: a square of the role class's colour with the role's name. The classes and their
// roles come from the role-class configuration; rows name a class (its colour) or a role in no
// class (its own colour).
void GenerateRoleIcons(const fs::path& file, const fs::path& classConfig) {
  if (!fs::exists(file)) return;
  std::map<std::string, std::array<float, 3>> colours;
  std::vector<std::string> listed;
  for (const Row& r : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(r.line);
    std::array<float, 3> rgb{};
    if (r.cols.size() != 2 || !ParseColor(r.cols[1], rgb.data())) {
      Error(where, "needs 2 columns: class or role, colour (#RRGGBB)");
      continue;
    }
    // The last row for a name decides its colour. `listed` keeps the names in file order for the
    // second pass, which needs the classes to be known first.
    colours[r.cols[0]] = rgb;
    listed.push_back(r.cols[0]);
  }
  RoleClasses classes;
  if (!ReadRoleClasses(classConfig, classes)) return;
  std::map<std::string, bool> isClass;
  for (const auto& [cls, roles] : classes) {
    // Marks the name as a class so that the second pass makes no icon for the class itself, only
    // for its roles.
    isClass[cls] = true;
    auto colour = colours.find(cls);
    // Reported once for the class, and its roles get no icons. The other classes are still
    // handled.
    if (colour == colours.end()) {
      Error(file.string(), "no colour for the role class " + cls);
      continue;
    }
    for (const std::string& role : roles)
      Emit("UI/Texture/UITexture/card/icon_in/" + role + ".png", Icon("square", colour->second.data(), RoleLabel(role)));
  }
  // Each listed name was stored in `colours` together with its row, so this lookup finds an entry
  // and never adds a black one.
  for (const std::string& name : listed)
    if (!isClass.count(name)) Emit("UI/Texture/UITexture/card/icon_in/" + name + ".png", Icon("square", colours[name].data(), RoleLabel(name)));
}

// ---- small weapons -------------------------------------------------------------------------

struct Weapon {
  // One row of the source file. The first twelve columns fill kind, family, color and the nine
  // numbers from dmg to bulletDelay. The other fields come from the optional extras and keep the
  // defaults given here when an extra is left out.
  std::string kind, family, color;
  double dmg = 0, dmgUp = 0, cooldown = 0, searchRange = 0, attackRange = 0, moveRange = 0;
  // Bullets per shot at level 1 and the growth per level. The growth may be a fraction;
  // WeaponPrefab rounds the sum down.
  double bullets = 1, bulletsUp = 0, bulletDelay = 0;
  double coneX = 0, coneY = 0, explosionDamage = 0, explosionRadius = 0, moveSpeed = 0, acceleration = 0;
  double bulletSpeed = 20, offset = 0.5;
  // 0 means the bullet doesn't pierce: IsPierce is derived from this number and has no switch of
  // its own.
  int pierce = 0;
  bool even = false, follow = false, rotate = false, changeSpeed = false, cone = false;
  std::string bullet = "Straight";
};

// Has no extension because the weapon prefab refers to the bullet this way. GenerateSmallWeapons
// adds ".json" to the same path when it writes the bullet, which keeps reference and file in step.
std::string BulletPath(const Weapon& w) { return "Prefabs/Weapon/SmallWeapon/Bullet/SmallBullet_" + w.kind; }

Json Barrel(const std::string& name, double x, const std::string& color, const std::string& muzzleColor) {
  Json body = Node("Body", Json::array({0, 0, 0}), Shape("Box", color), Json::array(), Json::array({0.22, 0.22, 0.7}));
  Json tip = Node("Tip", Json::array({0, 0, 0.38}), Shape("Box", muzzleColor), Json::array(), Json::array({0.14, 0.14, 0.1}));
  Json muzzle = Node("Muzzle", Json::array({0, 0, 0.45}));
  return Node(name, Json::array({x, 1.0, 0}), Json::array(), Json::array({body, tip, muzzle}));
}

// Builds one level of a weapon. The fields shared by all families are gathered in `weapon` first
// and then merged into the component of the family, so a new common field needs adding only once.
Json WeaponPrefab(const Weapon& w, int level) {
  // Each level is 8 % of the base size larger, from 1 at level 1 to 1.32 at level 5. It scales the
  // root, so blades, barrels and muzzles grow with it.
  const double size = 1 + 0.08 * (level - 1);
  float rgb[3];
  // The result isn't tested because GenerateSmallWeapons drops rows with a bad colour before it
  // calls this. Any other caller must check the colour first, or `rgb` is read unset.
  ParseColor(w.color, rgb);
  float dark[3] = {rgb[0] * 0.55f, rgb[1] * 0.55f, rgb[2] * 0.55f};
  const std::string name = "Smallweapon_" + Lower(w.kind) + "_lv" + std::to_string(level);

  Json weapon;
  weapon["weaponAnimator"] = Ref("");
  // Damage grows by a fixed amount: 10 with a step of 2 is 14 at level 3. The cooldown shrinks by
  // a factor instead, so it never reaches zero: 1 second is 0.9^4 = 0.6561 at level 5 before
  // Round2.
  weapon["dmg"] = w.dmg + w.dmgUp * (level - 1);
  weapon["cooldown"] = Round2(w.cooldown * std::pow(0.9, level - 1));
  weapon["searchRange"] = w.searchRange;
  weapon["attackRange"] = w.attackRange;
  weapon["moveRange"] = w.moveRange;
  weapon["needChangeSpeed"] = w.changeSpeed;
  if (w.changeSpeed) {
    weapon["moveSpeed"] = w.moveSpeed;
    weapon["acceleration"] = w.acceleration;
  }
  weapon["RotateWithPlayer"] = w.rotate;

  Json components = Json::array();
  Json children = Json::array();
  if (w.family == "Melee") {
    Json c = Json{{"type", "SmallMeleeWeapon"}};
    // `weapon` has no "type" key, so the merge leaves the type set above as it is.
    c.update(weapon);
    components.push_back(c);
    // The blade's collider is a trigger on a child and belongs to this body. Kinematic and without
    // gravity, the body follows the animated nodes and isn't moved by physics.
    components.push_back(Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
    Json bladeComps = Shape("Box", w.color);
    bladeComps.push_back(Json{{"type", "BoxCollider"}, {"isTrigger", true}});
    Json blade = Node("Blade", Json::array({0, 0, 1.2}), bladeComps, Json::array(), Json::array({0.28, 0.28, 2.0}));
    Json grip = Node("Grip", Json::array({0, 0, 0.1}), Shape("Box", Hex(dark)), Json::array(), Json::array({0.18, 0.18, 0.4}));
    // Grip and blade hang below one node because the swing added further down turns "Pivot". Both
    // then move together around the grip's end and not around their own centres.
    children.push_back(Node("Pivot", Json::array({0, 0.7, 0}), Json::array(), Json::array({grip, blade})));
  } else {
    const bool two = w.family == "DoubleGun";
    Json c = Json{{"type", two ? "SmallDoubleGunWeapon" : "SmallRangeWeapon"}};
    c.update(weapon);
    c["mBulletGo"] = BulletPath(w);
    c["mGunRootGo"] = Ref("Gun");
    c["mMuzzleGo"] = Ref("Gun/Muzzle");
    if (two) {
      c["haveSecondGun"] = true;
      c["mSecondRootGo"] = Ref("Gun2");
      c["mSecondMuzzleGo"] = Ref("Gun2/Muzzle");
    }
    c["offsetAngle"] = w.offset;
    // With 1 bullet and a growth of 0.5 the five levels fire 1, 1, 2, 2 and 3. The 1e-9 keeps a
    // sum that should be whole, but comes out slightly below it in floating point, from losing a
    // bullet.
    const int n = static_cast<int>(std::floor(w.bullets + w.bulletsUp * (level - 1) + 1e-9));
    c["multiBullet"] = n > 1;
    c["bulletNumber"] = n;
    c["bulletDelay"] = w.bulletDelay;
    c["ConeShape"] = w.cone;
    c["ConeAngle"] = Json::array({w.coneX, w.coneY});
    c["EvenDistribution"] = w.even;
    c["IsPierce"] = w.pierce > 0;
    c["PierceNumber"] = w.pierce;
    c["IsFollow"] = w.follow;
    c["IsExplosion"] = w.explosionRadius > 0;
    // The radius decides whether there is an explosion at all. Its damage grows by the same dmgUp
    // as the direct hit, while the radius is equal at every level.
    if (w.explosionRadius > 0) {
      c["ExplosionDamage"] = w.explosionDamage + w.dmgUp * (level - 1);
      c["ExplosionRadius"] = w.explosionRadius;
    }
    components.push_back(c);
    // The node names must match the "Gun" and "Gun2" references above. A single gun sits in the
    // middle; a pair stands 0.28 to each side.
    children.push_back(Barrel("Gun", two ? -0.28 : 0.0, w.color, Hex(dark)));
    if (two) children.push_back(Barrel("Gun2", 0.28, w.color, Hex(dark)));
  }
  components.push_back(Json{{"type", "Animator"}, {"controller", w.family == "Melee" ? "Animators/SmallWeapon/SmallMelee" : "Animators/SmallWeapon/SmallRange"}});
  // Turns the pivot from -75 to 75 degrees about the y axis in 0.3 seconds while the animator is
  // in the state "Attack".
  if (w.family == "Melee")
    components.push_back(Json{{"type", "AnimatorStateSwing"}, {"state", "Attack"}, {"target", Ref("Pivot")},
                              {"fromEuler", Json::array({0, -75, 0})}, {"toEuler", Json::array({0, 75, 0})},
                              {"seconds", 0.3}});

  Json root;
  root["name"] = name;
  root["layer"] = "Weapon";
  root["scale"] = Json::array({size, size, size});
  root["components"] = components;
  root["children"] = children;
  return root;
}

// The weapon's projectile: a small glowing shape of the weapon's colour on the bullet kind
// the row names, hitting enemies, walls, the ground and breakable buildings.
Json BulletPrefab(const Weapon& w) {
  // "Straight" sets none of the three flags and so takes the last choice everywhere below: a
  // sphere on BulletM1911. A new bullet name must be added here and to the list that
  // GenerateSmallWeapons accepts, or it would fly as a plain bullet.
  const bool shell = w.bullet == "Cannon", ring = w.bullet == "Laser", junk = w.bullet == "Junk";
  Json shape = Shape(shell ? "Capsule" : junk ? "Box" : "Sphere", w.color);
  // Relies on Shape putting the component with the material in second place.
  shape[1]["material"]["emissionColor"] = w.color;
  Json bullet;
  bullet["type"] = shell ? "BulletCannon" : ring ? "BulletLaserRing" : junk ? "BulletJunkWords" : "BulletM1911";
  bullet["mFromPlayerLayerMask"] = Json::array({"Enemy", "Wall", "Ground", "Breakable"});
  bullet["mFromEnemyLayerMask"] = Json::array({"Player", "Wall", "Ground", "Breakable"});
  bullet["startSpeed"] = w.bulletSpeed;
  // At the default speed of 20, and if nothing slows it, a laser ring covers 24 units and the
  // other bullets 40.
  bullet["maxLifeTime"] = ring ? 1.2 : 2.0;
  bullet["bulletRadius"] = shell ? 0.25 : junk ? 0.125 : 0.12;
  if (shell) bullet["gravity"] = -1.5;  // a companion's shell flies nearly level
  Json root;
  root["name"] = "SmallBullet_" + w.kind;
  Json children = Json::array();
  Json components = Json::array({bullet});
  if (junk) {
    bullet["mBullets"] = Json::array({Ref("Word")});
    // `components` was filled with a copy of `bullet` before mBullets was added, so it has to be
    // built again or the reference would be missing from the output.
    components = Json::array({bullet});
    Json word = Node("Word", Json::array({0, 0, 0}), shape, Json::array(), Json::array({0.3, 0.2, 0.1}));
    // The word is a node that mBullets refers to and not a visible part of the prefab, so it
    // starts inactive.
    word["active"] = false;
    children.push_back(word);
  } else {
    Json visual = Node("Visual", Json::array({0, 0, 0}), shape, Json::array(),
                       shell ? Json::array({0.18, 0.18, 0.18}) : ring ? Json::array({0.5, 0.12, 0.5}) : Json::array({0.22, 0.22, 0.22}));
    children.push_back(visual);
  }
  root["components"] = components;
  root["children"] = children;
  return root;
}

void GenerateSmallWeapons(const fs::path& file) {
  if (!fs::exists(file)) return;
  std::map<std::string, bool> seen;
  for (const Row& r : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(r.line);
    if (r.cols.size() < 12 || r.cols.size() > 13) {
      Error(where, "needs 12 columns and optional extras");
      continue;
    }
    Weapon w;
    w.kind = r.cols[0];
    w.family = r.cols[1];
    w.color = r.cols[2];
    float rgb[3];
    // `ok` gathers the outcome of all checks on the row, so that one run reports each of its
    // mistakes. Nothing is written for the row until all of them have passed.
    bool ok = ParseColor(w.color, rgb);
    if (!ok) Error(where, "bad colour '" + w.color + "'");
    if (w.family != "Melee" && w.family != "Range" && w.family != "DoubleGun") {
      Error(where, "unknown family '" + w.family + "'");
      ok = false;
    }
    // The lookup adds the kind as false when it is new. It is marked right after this even if the
    // row is bad, so a later row of the same kind is reported in any case.
    if (seen[w.kind]) {
      Error(where, "kind '" + w.kind + "' appears twice");
      ok = false;
    }
    seen[w.kind] = true;
    // In the order of columns 4 to 12 of the file; changing this order changes what each column
    // means. The message counts columns from 1, so i = 0 is column 4.
    double* nums[] = {&w.dmg, &w.dmgUp, &w.cooldown, &w.searchRange, &w.attackRange, &w.moveRange, &w.bullets, &w.bulletsUp, &w.bulletDelay};
    for (int i = 0; i < 9; ++i)
      if (!Number(r.cols[static_cast<size_t>(3 + i)], *nums[i])) {
        Error(where, "column " + std::to_string(4 + i) + " is not a number: '" + r.cols[static_cast<size_t>(3 + i)] + "'");
        ok = false;
      }
    if (r.cols.size() == 13) {
      // Extras are separated by spaces inside the one column, as in "cone=30:10 pierce=2 even".
      std::istringstream extras(r.cols[12]);
      std::string e;
      while (extras >> e) {
        auto eq = e.find('=');
        // Without "=" the key is the whole word and the value is empty. Switches such as "even"
        // look only at the key, while a number extra with an empty value is left to `pair` to
        // judge.
        std::string key = e.substr(0, eq), value = eq == std::string::npos ? "" : e.substr(eq + 1);
        // Reads "a" or "a:b". When the second number is optional and left out, `b` keeps its
        // default: "cone=30" gives coneX 30 and coneY 0. When it is required, as for "speed" and
        // "explosion", a single number is an error.
        auto pair = [&](double& a, double& b, bool needSecond) {
          auto colon = value.find(':');
          bool good = Number(value.substr(0, colon), a) &&
                      (colon == std::string::npos ? !needSecond : Number(value.substr(colon + 1), b));
          if (!good) {
            Error(where, "bad value in '" + e + "'");
            ok = false;
          }
        };
        if (key == "cone") {
          w.cone = true;
          pair(w.coneX, w.coneY, false);
        } else if (key == "even") w.even = true;
        else if (key == "explosion") pair(w.explosionDamage, w.explosionRadius, true);
        else if (key == "pierce") {
          // `pair` always wants a second target. For extras with one number it goes into `unused`,
          // so a second number after a colon is read and has no effect.
          double p = 0, unused = 0;
          pair(p, unused, false);
          w.pierce = static_cast<int>(p);
        } else if (key == "follow") w.follow = true;
        else if (key == "rotate") w.rotate = true;
        else if (key == "speed") {
          w.changeSpeed = true;
          pair(w.moveSpeed, w.acceleration, true);
        } else if (key == "bullet") {
          if (value != "Straight" && value != "Junk" && value != "Cannon" && value != "Laser") {
            Error(where, "unknown bullet '" + value + "'");
            ok = false;
          }
          w.bullet = value;
        } else if (key == "bulletSpeed") {
          double unused = 0;
          pair(w.bulletSpeed, unused, false);
        } else if (key == "offset") {
          double unused = 0;
          pair(w.offset, unused, false);
        } else {
          Error(where, "unknown extra '" + e + "'");
          ok = false;
        }
      }
    }
    if (!ok) continue;
    // The level shows only in the weapon prefab. All five levels share the one bullet prefab and
    // the one loot icon written after the loop.
    for (int level = 1; level <= 5; ++level) {
      Json prefab = WeaponPrefab(w, level);
      // The file name is taken from the prefab's own "name", so the two can't drift apart.
      Emit("Prefabs/Weapon/SmallWeapon/" + prefab["name"].get<std::string>() + ".json", prefab.dump(2) + "\n");
    }
    Emit(BulletPath(w) + ".json", BulletPrefab(w).dump(2) + "\n");
    Emit("UI/Texture/UITexture/hud/Weaponicon/icon_Loot" + w.kind + ".png", Icon("square", rgb, w.kind));
  }
}


// ---- enemy corpses -------------------------------------------------------------------------
//
// Each corpse is a root with DeadRagdoll and HurtEffect over loose limbs (a box or capsule
// with a rigid body, held kinematic until the death) on the "Corpse" layer, and the carried
// weapon as one more loose body. A body plan says which limbs a kind of body falls into.

Json LooseBody(const std::string& name, bool capsule, const Json& pos, const Json& scale, const Json& rot,
               const std::string& colour, double mass) {
  Json components = Shape(capsule ? "Capsule" : "Box", colour);
  // The collider sizes are those of the unscaled shapes, a capsule of radius 0.5 and height 2 or a
  // cube of side 1. The node's scale then fits shape and collider to the limb together.
  components.push_back(capsule ? Json{{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2}}
                               : Json{{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}});
  components.push_back(Json{{"type", "Rigidbody"}, {"mass", mass}, {"isKinematic", true}});
  Json n = Node(name, pos, components, Json::array(), scale);
  n["layer"] = "Corpse";
  n["rotation"] = rot;
  return n;
}

Json CorpsePrefab(const std::string& role, const std::vector<Limb>& limbs, float size, const CarriedWeapon* weapon,
                  const float rgb[3]) {
  Json children = Json::array();
  Json bodies = Json::array();
  for (const Limb& l : limbs) {
    float scale[3];
    LimbScale(l, scale);
    const std::string colour = LimbColour(l, rgb);
    // The limb's volume times 60, with the body's size counted in all three directions. A limb of
    // 0.3 x 0.2 x 0.5 weighs 1.8 at size 1 and 14.4 at size 2. The floor of 0.2 keeps thin limbs
    // from becoming almost weightless next to heavy ones.
    const float mass = std::max(0.2f, l.size[0] * l.size[1] * l.size[2] * size * size * size * 60.0f);
    children.push_back(LooseBody(l.name, l.capsule, Vec3At(l.pos, size), Vec3At(scale, size), Vec3At(l.rot), colour,
                                 Round2(mass)));
    // Refers to the limb just added by its name, so names within a body plan should be unique.
    bodies.push_back(Ref(l.name));
  }
  Json ragdoll = {{"type", "DeadRagdoll"}, {"bodyRbs", bodies}, {"testForce", Json::array({0, 3, -6})}};
  // A null weapon means that the role carries none, and mWeaponRb is then left out. The weapon
  // isn't listed among bodyRbs, and its mass is 0.5 whatever the size of the body.
  if (weapon) {
    const float none[3] = {0, 0, 0};
    children.push_back(
        LooseBody("Weapon", false, Vec3At(weapon->pos, size), Vec3At(weapon->size, size), Vec3At(none), "#2B2B2B", 0.5));
    ragdoll["mWeaponRb"] = Ref("Weapon");
  }
  Json root = {{"name", "Dead_" + role},
               {"layer", "Corpse"},
               {"components", Json::array({ragdoll, Json{{"type", "HurtEffect"}}})},
               {"children", children}};
  return root;
}

// The role classes are turned round into a map from role to class, which supplies the colour of
// rows that give none. A role listed in several classes takes the last one read.
void GenerateCorpses(const fs::path& file, const fs::path& roleClassesFile) {
  std::map<std::string, std::string> roleClass;
  RoleClasses classes;
  if (!ReadRoleClasses(roleClassesFile, classes)) return;
  for (const auto& [cls, roles] : classes)
    for (const std::string& r : roles) roleClass[r] = cls;
  // Keeps the line of a role's first row for the message about a repeat. It is filled before the
  // other checks, so a repeat is reported even when the first row was bad.
  std::map<std::string, int> seen;
  for (const Row& row : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(row.line);
    if (row.cols.size() < 4 || row.cols.size() > 5) {
      Error(where, "expected role, plan, size, weapon and an optional colour");
      continue;
    }
    const std::string& role = row.cols[0];
    if (seen.count(role)) {
      Error(where, role + " already has a corpse on line " + std::to_string(seen[role]));
      continue;
    }
    seen[role] = row.line;
    // Comparing with end() from a second call works only while BodyPlans returns a reference to
    // one lasting map. The same holds for CarriedWeapons below, whose entry is kept by pointer.
    auto plan = BodyPlans().find(row.cols[1]);
    if (plan == BodyPlans().end()) {
      Error(where, "unknown body plan '" + row.cols[1] + "'");
      continue;
    }
    double size = 0;
    // Written as !(size > 0) so that a NaN is turned down as well, which size <= 0 would let
    // through.
    if (!Number(row.cols[2], size) || !(size > 0)) {
      Error(where, "size must be a number above 0");
      continue;
    }
    const CarriedWeapon* weapon = nullptr;
    if (row.cols[3] != "-") {
      auto w = CarriedWeapons().find(row.cols[3]);
      if (w == CarriedWeapons().end()) {
        Error(where, "unknown weapon '" + row.cols[3] + "'");
        continue;
      }
      weapon = &w->second;
    }
    std::string colour = row.cols.size() == 5 ? row.cols[4] : "";
    // A colour in the row wins over the class's colour. at() requires every class that reaches
    // this point to be listed in ClassColours. A role without either colour goes on with an empty
    // string, which the check below reports.
    if (colour.empty())
      if (auto rc = roleClass.find(role); rc != roleClass.end()) colour = ClassColours().at(rc->second);
    float rgb[3];
    if (!ParseColor(colour, rgb)) {
      Error(where, role + " needs a colour: it is in no role class, or its colour is not #RRGGBB");
      continue;
    }
    Emit("Prefabs/AllItem/DeadEnemy/Dead_" + role + ".json",
         CorpsePrefab(role, plan->second, static_cast<float>(size), weapon, rgb).dump(1) + "\n");
  }
}

}  // namespace

// Returns 2 for wrong arguments or a missing folder, 1 when a source has errors or an output is
// stale, and 0 otherwise. Success is silent unless files were written.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The option is recognised only as the first argument. checkOnly and contentDir are shared with
  // the generators and must be set before the first of them runs.
  checkOnly = !args.empty() && args[0] == "--check";
  if (checkOnly) args.erase(args.begin());
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: gooler_contentgen [--check] CONTENT_DIR\n");
    return 2;
  }
  contentDir = args[0];
  if (!fs::is_directory(contentDir)) {
    std::fprintf(stderr, "gooler_contentgen: no folder %s\n", contentDir.string().c_str());
    return 2;
  }
  GenerateSmallWeapons(contentDir / "Prefabs/Source/SmallWeapons.tsv");
  GenerateIcons(contentDir / "UI/Texture/Source/Icons.tsv");
  GenerateRoleIcons(contentDir / "UI/Texture/Source/RoleIcons.tsv", contentDir / "Config/RoleClass/RoleClassConfig.json");
  GenerateCorpses(contentDir / "Prefabs/Source/DeadEnemy.tsv", contentDir / "Config/RoleClass/RoleClassConfig.json");
  GenerateEnemyContent(contentDir / "Prefabs/Source/Enemies.tsv", contentDir / "Prefabs/Source/DeadEnemy.tsv",
                       contentDir / "Config/RoleClass/RoleClassConfig.json");
  GenerateBossContent(contentDir / "Prefabs/Source/Bosses.tsv", contentDir / "Prefabs/Source/DeadEnemy.tsv");
  GeneratePlayerContent(contentDir / "Prefabs/Source/SlimeSkins.tsv", contentDir / "Prefabs/Source/PlayerBodies.tsv",
                        contentDir / "Config/RoleClass/RoleClassConfig.json");
  GenerateLootContent(contentDir / "Prefabs/Source/SmallWeapons.tsv");
  GenerateStageContent(contentDir / "Prefabs/Source/Campaign.tsv", contentDir / "Prefabs/Source/Enemies.tsv",
                       contentDir / "Prefabs/Source/Bosses.tsv");
  GenerateMapImages(contentDir / "Prefabs/Source/Campaign.tsv");
  GenerateScreens(contentDir / "Config/RoleClass/RoleClassConfig.json", contentDir / "Config/RoleType/RoleTypeInfo.json",
                  contentDir / "Config/PropCollect.json", contentDir / "Tables/Source/SlimeLevelTemplate.tsv");
  GenerateFarmConfig();
  GenerateFarmPrefabs();
  GenerateMergeScene();
  GenerateRaceContent();
  GenerateCleanContent();
  GenerateSurviveContent();
  GenerateDefenceContent(contentDir / "Prefabs/Source/Attackers.tsv", contentDir / "Prefabs/Source/DefenceBatches.tsv",
                         contentDir / "Prefabs/Source/DeadEnemy.tsv");
  // Tested only after all generators have run, so a mistake in one source doesn't hide those in
  // the others. Outputs of correct rows may already have been handled when this returns 1.
  if (errors || stale) return 1;
  if (written) std::printf("gooler_contentgen: wrote %d file(s) under %s\n", written, contentDir.string().c_str());
  return 0;
}
