/*
 * Checks how Tiled map files turn into rt::RoomMap values, both one file at a time through
 * load_tiled_map and a whole folder through load_rooms. Some tests read fixture maps from the
 * source tree and compare exact fields. Others build small JSON texts with the string helpers,
 * write them into a TempDir and load them from there, mostly to see which error comes back. The
 * last test sends copies of the maps through the real editor and compares both loads with
 * expect_same_map. Loading errors must arrive as std::runtime_error, and their text is matched by
 * fragment.
 */
#include "runtime/tiled.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Value = rt::Properties::Value;

// Both folders hang off the source directory given at compile time, so the tests find their maps
// from whatever working directory they run in.
const fs::path kContentRooms = fs::path(CORESHARD_SOURCE_DIR) / "content/rooms";
const fs::path kFixtureRooms = fs::path(CORESHARD_SOURCE_DIR) / "tests/fixtures/rooms";

// A scratch folder for one test, removed afterwards.
class TempDir {
 public:
  // The folder name joins the running test's name and the process id, so tests run in parallel
  // processes do not share a folder. It needs a running test, since current_test_info() is null
  // outside one. Two TempDirs alive in the same test would get the same path, and the second would
  // wipe the first.
  TempDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("coreshard_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    // Process ids are reused, so a run that died before its destructor may have left a folder of
    // this name; stale files in it could change what a test loads.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // The stream is a temporary that ends with its statement, so the text is flushed and the file
  // closed before the path is returned to a loader. Writing the same name again replaces the old
  // text.
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
    return path_ / name;
  }

 private:
  fs::path path_;
};

// A 2x2 map of 16px tiles with two tilesets: "t" (4 tiles from gid 1, sprite
// spr_t) and "bare" (from gid 9, no sprite).
std::string small_map(const std::string& layers, const std::string& extra_fields = "") {
  // extra_fields lands directly before "tilesets", so it must be empty or end with its own comma,
  // as in "infinite":true, below. The layers text goes inside the brackets and may be empty, which
  // gives a valid map without layers.
  return R"({"width":2,"height":2,"tilewidth":16,"tileheight":16,)" + extra_fields +
         R"("tilesets":[
           {"firstgid":1,"name":"t","tilewidth":16,"tileheight":16,"tilecount":4,
            "properties":[{"name":"sprite","type":"string","value":"spr_t"}]},
           {"firstgid":9,"name":"bare","tilewidth":16,"tileheight":16}],
         "layers":[)" +
         layers + "]}";
}

std::string object_layer(const std::string& objects) {
  return R"({"type":"objectgroup","name":"things","objects":[)" + objects + "]}";
}

// The caller's fields close the object, so they carry no trailing comma. The layer is 2 x 2, so
// good data holds four cells.
std::string tile_layer(const std::string& fields) {
  return R"({"type":"tilelayer","name":"tiles","width":2,"height":2,)" + fields + "}";
}

std::vector<std::string> kinds_of(const rt::RoomMap& map) {
  std::vector<std::string> kinds;
  for (const rt::MapObject& o : map.objects) kinds.push_back(o.kind);
  return kinds;
}

// The size check comes first because the loop indexes both lists; when it fails, it leaves this
// helper but not the calling test. Exact comparison works because the expected coordinates, such
// as 30.5, have exact binary forms.
void expect_points(const rt::Path& path, const std::vector<std::pair<double, double>>& want) {
  ASSERT_EQ(path.points.size(), want.size()) << path.name;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(path.points[i].x, want[i].first) << path.name << " point " << i;
    EXPECT_EQ(path.points[i].y, want[i].second) << path.name << " point " << i;
  }
}

TEST(TiledMap, ReadsSizeViewBackgroundAndObjectsInMapOrder) {
  const rt::RoomMap map = rt::load_tiled_map(kFixtureRooms / "full_room.tmj");
  EXPECT_EQ(map.name, "full_room");
  EXPECT_EQ(map.width, 160);
  EXPECT_EQ(map.height, 96);
  EXPECT_EQ(map.view.x, 8);
  EXPECT_EQ(map.view.y, 4.5);
  EXPECT_EQ(map.view.w, 120);
  EXPECT_EQ(map.view.h, 80);
  EXPECT_EQ(map.background, rt::rgb(0x10, 0x20, 0x30));  // #aarrggbb, alpha dropped

  // Layer order, then object order; groups are walked in place.
  ASSERT_EQ(kinds_of(map), (std::vector<std::string>{"O_p", "O_b", "goto_lab", "O_b"}));
  // These lists run parallel to the objects. The kinds check above has already stopped the test
  // unless there are exactly four objects, so the indexing below stays in range.
  const std::vector<std::string> names{"hero", "", "door", "last"};
  const std::vector<std::string> layers{"back", "back", "front", "paths"};
  const std::vector<double> xs{24, 32, 144, 100}, ys{40.5, 64, 48, 90}, depths{450, 450, 800, 500};
  for (std::size_t i = 0; i < map.objects.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i));
    EXPECT_EQ(map.objects[i].name, names[i]);
    EXPECT_EQ(map.objects[i].layer, layers[i]);
    EXPECT_EQ(map.objects[i].x, xs[i]);
    EXPECT_EQ(map.objects[i].y, ys[i]);
    EXPECT_EQ(map.objects[i].depth, depths[i]);
  }

  // Whole numbers and fractions are both expected as doubles, so hp is 3.0. A colour property
  // stays text with its alpha digits, unlike the map background above, which becomes a colour
  // value.
  const std::map<std::string, Value> hero_props{{"hp", 3.0},
                                                {"label", std::string("first one")},
                                                {"partner", 7.0},
                                                {"script", std::string("intro.txt")},
                                                {"solid", true},
                                                {"speed", 1.5},
                                                {"tint", std::string("#ff00ff00")}};
  EXPECT_EQ(map.objects[0].props.values(), hero_props);
  EXPECT_TRUE(map.objects[1].props.values().empty());
}

// A layer without its own depth gets 1000 minus 100 for each layer before it. A layer that sets
// one still uses up its place: "back" is second with 450, yet "front", the third, gets 800 and not
// 900. The group around "front" has no entry and takes no place in the count, but its hidden state
// passes down to the layer.
TEST(TiledMap, LayerDepthsCountDownInMapOrderUnlessTheLayerSetsOne) {
  const rt::RoomMap map = rt::load_tiled_map(kFixtureRooms / "full_room.tmj");
  struct Want {
    std::string name;
    double depth;
    bool visible;
  };
  // "back" and "decor" set their own depth; "front" sits in a hidden group.
  const std::vector<Want> want{{"ground", 1000, true}, {"back", 450, true},  {"front", 800, false},
                               {"decor", -50.5, true}, {"empty", 600, true}, {"paths", 500, true}};
  ASSERT_EQ(map.layers.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(map.layers[i].name, want[i].name);
    EXPECT_EQ(map.layers[i].depth, want[i].depth) << want[i].name;
    EXPECT_EQ(map.layers[i].visible, want[i].visible) << want[i].name;
  }
  // Neither an object nor a kept tile layer in this map uses "empty", yet its depth can still be
  // looked up by name.
  EXPECT_EQ(map.layer_depth("empty"), 600);
}

TEST(TiledMap, TileLayersNumberTilesFromTheirTilesetsSprite) {
  const rt::RoomMap map = rt::load_tiled_map(kFixtureRooms / "full_room.tmj");
  // The layer without tiles draws nothing and is left out.
  ASSERT_EQ(map.tile_layers.size(), 2u);
  const rt::TileLayer& ground = map.tile_layers[0];
  EXPECT_EQ(ground.layer.name, "ground");
  EXPECT_EQ(ground.sprite, "spr_blocks");
  EXPECT_EQ(ground.tile_w, 16);
  EXPECT_EQ(ground.tile_h, 16);
  EXPECT_EQ(ground.cols, 10);
  EXPECT_EQ(ground.rows, 6);
  // The 160 x 96 room holds 10 columns and 6 rows of 16px tiles. Cells are stored row by row, so 3
  // * 10 + 8 is column 8 of row 3; 0 is an empty cell and tile numbers start at 1.
  ASSERT_EQ(ground.tiles.size(), 60u);
  EXPECT_EQ(ground.tiles[0], 0);
  EXPECT_EQ(ground.tiles[3 * 10 + 8], 3);
  // Tiled keeps flips in the high bits of the stored tile id. Unless they are masked off, this
  // cell would come out as a huge number instead of 2.
  EXPECT_EQ(ground.tiles[3 * 10 + 9], 2);  // horizontally flipped in the editor
  EXPECT_EQ(ground.tiles[4 * 10], 1);
  EXPECT_EQ(ground.tiles[5 * 10 + 9], 4);

  // The second tileset lives in its own file and starts at gid 5.
  const rt::TileLayer& decor = map.tile_layers[1];
  EXPECT_EQ(decor.sprite, "spr_decor");
  EXPECT_EQ(decor.layer.depth, -50.5);
  // A tile number is the gid minus the tileset's first gid plus 1, so with a first gid of 5 the
  // gids 5 and 6 become 1 and 2.
  EXPECT_EQ(std::vector<int>(decor.tiles.begin(), decor.tiles.begin() + 4),
            (std::vector<int>{0, 1, 2, 0}));
}

TEST(TiledMap, PolylinesAndPolygonsArePathsInRoomPixels) {
  const rt::RoomMap map = rt::load_tiled_map(kFixtureRooms / "full_room.tmj");
  ASSERT_EQ(map.paths.size(), 2u);
  // The lookups are asserted first because the checks below dereference the returned pointers.
  ASSERT_NE(map.path("route"), nullptr);
  ASSERT_NE(map.path("loop"), nullptr);
  EXPECT_FALSE(map.path("route")->closed);
  // Tiled stores the points of a line relative to its object, while the loader must hand out room
  // positions. A closed path lists its corners once: "loop" has three points, and the flag stands
  // for the edge back to the first.
  expect_points(*map.path("route"), {{10, 10}, {40, 10}, {40, 30.5}});
  EXPECT_TRUE(map.path("loop")->closed);
  expect_points(*map.path("loop"), {{80, 20}, {96, 20}, {88, 32}});
}

TEST(TiledMap, Base64TilesAndDefaults) {
  const rt::RoomMap map = rt::load_tiled_map(kFixtureRooms / "tiny_room.tmj");
  EXPECT_EQ(map.width, 64);
  EXPECT_EQ(map.height, 48);
  EXPECT_EQ(map.view.x, 0);
  EXPECT_EQ(map.view.y, 0);
  // The expected view is larger than the 64 x 48 room, so its size must not be cut down to the
  // room's.
  EXPECT_EQ(map.view.w, 480);
  EXPECT_EQ(map.view.h, 270);
  EXPECT_EQ(map.background, rt::kBlack);
  ASSERT_EQ(map.tile_layers.size(), 1u);
  EXPECT_EQ(map.tile_layers[0].tiles, (std::vector<int>{1, 0, 0, 2, 0, 2, 0, 0, 2, 2, 1, 1}));
  EXPECT_EQ(map.tile_layers[0].layer.depth, 1000);
  ASSERT_EQ(map.objects.size(), 1u);
  EXPECT_EQ(map.objects[0].depth, 900);
}

// Tiled has written an object's class under both keys. The third object shows that an empty "type"
// counts as missing and must not hide a filled "class" beside it.
TEST(TiledMap, TakesTheObjectClassFromTypeOrClass) {
  TempDir dir;
  const fs::path file = dir.write("spellings.tmj", small_map(object_layer(R"(
      {"id":1, "type":"from_type", "x":1, "y":2},
      {"id":2, "class":"from_class", "x":3, "y":4},
      {"id":3, "type":"", "class":"from_class_beside_empty_type", "x":5, "y":6})")));
  const rt::RoomMap map = rt::load_tiled_map(file);
  EXPECT_EQ(kinds_of(map),
            (std::vector<std::string>{"from_type", "from_class", "from_class_beside_empty_type"}));
}

// The background is known by the layer's "sprite" property, not by its image file or layer name.
// The fog layer has no image at all and still loads, while the last map has no such property and
// must be refused.
TEST(TiledMap, ImageLayersAreScrollingBackgroundsNamedByTheirSprite) {
  TempDir dir;
  const fs::path file = dir.write("sky.tmj", small_map(R"(
      {"type":"imagelayer","name":"sky","image":"sky.png","offsetx":4,"offsety":-8,
       "repeatx":true,"properties":[{"name":"sprite","type":"string","value":"spr_sky"},
                                    {"name":"hspeed","type":"float","value":0.5}]},
      {"type":"imagelayer","name":"fog","visible":false,
       "properties":[{"name":"sprite","type":"string","value":"spr_fog"}]})"));
  const rt::RoomMap map = rt::load_tiled_map(file);
  ASSERT_EQ(map.backgrounds.size(), 2u);
  const rt::Background& sky = map.backgrounds[0];
  EXPECT_EQ(sky.sprite, "spr_sky");
  EXPECT_EQ(sky.x, 4);
  EXPECT_EQ(sky.y, -8);
  EXPECT_TRUE(sky.repeat_x);
  EXPECT_FALSE(sky.repeat_y);
  EXPECT_EQ(sky.hspeed, 0.5);
  EXPECT_TRUE(sky.visible);
  EXPECT_FALSE(map.backgrounds[1].visible);
  EXPECT_THROW(
      rt::load_tiled_map(dir.write("bare.tmj", small_map(R"({"type":"imagelayer","name":"x"})"))),
      std::runtime_error);
}

// The problem field is a fragment that the error text must contain, so the wording around it can
// change without breaking a case.
struct BrokenMap {
  std::string label;
  std::string text;  // empty: the file does not exist
  std::string problem;
};

TEST(TiledMap, BrokenMapsThrowNamingTheFileAndTheProblem) {
  // The small_map cases each add one fault to an otherwise valid map. Tileset "t" covers gids 1 to
  // 4, so 5 lies past its end and before "bare" at 9, while 1 beside 9 mixes two tilesets in one
  // layer.
  const std::vector<BrokenMap> cases{
      {"missing file", "", "cannot open"},
      {"bad JSON", R"({"width": 2, )", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"missing width", R"({"height":2,"tilewidth":16,"tileheight":16,"layers":[]})",
       "missing \"width\""},
      {"infinite", small_map("", R"("infinite":true,)"), "infinite"},
      {"isometric", small_map("", R"("orientation":"isometric",)"), "orthogonal"},
      {"bad background", small_map("", R"("backgroundcolor":"#12345",)"), "not a colour"},
      {"view not a number",
       small_map("", R"("properties":[{"name":"view_w","type":"string","value":"wide"}],)"),
       "view_w must be a number"},
      {"object without class", small_map(object_layer(R"({"id":4,"x":1,"y":1})")), "no class"},
      {"template object", small_map(object_layer(R"({"id":4,"template":"door.tx"})")), "templates"},
      {"path without name",
       small_map(object_layer(R"({"id":4,"x":0,"y":0,"polyline":[{"x":0,"y":0}]})")),
       "path needs a name"},
      {"int property holding text",
       small_map(object_layer(
           R"({"id":4,"type":"k","properties":[{"name":"hp","type":"int","value":"x"}]})")),
       "needs a number"},
      {"class property",
       small_map(object_layer(
           R"({"id":4,"type":"k","properties":[{"name":"c","type":"class","value":{}}]})")),
       "property type \"class\""},
      {"unknown encoding", small_map(tile_layer(R"("encoding":"xml","data":"")")),
       "unknown tile data encoding"},
      {"compressed base64",
       small_map(tile_layer(R"("encoding":"base64","compression":"zlib","data":"eJw=")")),
       "compressed"},
      {"wrong cell count", small_map(tile_layer(R"("data":[1,1,1])")), "3 cells"},
      {"tiles of two tilesets", small_map(tile_layer(R"("data":[1,9,0,0])")), "one tileset"},
      {"tile past its tileset", small_map(tile_layer(R"("data":[5,0,0,0])")), "past the end"},
      {"tileset without sprite", small_map(tile_layer(R"("data":[9,0,0,0])")), "\"sprite\""},
      {"group with depth", small_map(R"({"type":"group","name":"g","layers":[],
                     "properties":[{"name":"depth","type":"int","value":3}]})"),
       "not on the group"},
      {"layer offset", small_map(R"({"type":"objectgroup","name":"o","offsetx":4,"objects":[]})"),
       "offsets"},
      {"XML tileset",
       R"({"width":2,"height":2,"tilewidth":16,"tileheight":16,"layers":[],
           "tilesets":[{"firstgid":1,"source":"blocks.tsx"}]})",
       "XML tilesets"},
  };
  TempDir dir;
  for (const BrokenMap& c : cases) {
    SCOPED_TRACE(c.label);
    // An empty text means nothing is written, so the path leads to a file that does not exist. The
    // other cases overwrite the same broken.tmj in turn.
    const fs::path file =
        c.text.empty() ? dir.path() / "nowhere.tmj" : dir.write("broken.tmj", c.text);
    // Just std::runtime_error is caught, so an error of another type, such as one let through from
    // a JSON parser, leaves the loop and fails the test.
    try {
      rt::load_tiled_map(file);
      ADD_FAILURE() << "loaded without an error";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

TEST(TiledRooms, LoadsTheListedRoomsInOrder) {
  const std::vector<rt::RoomMap> fixtures = rt::load_rooms(kFixtureRooms);
  ASSERT_EQ(fixtures.size(), 2u);
  EXPECT_EQ(fixtures[0].name, "full_room");
  EXPECT_EQ(fixtures[1].name, "tiny_room");

  // For the game's own rooms just the first name is fixed, so rooms can be added after it without
  // touching this test.
  const std::vector<rt::RoomMap> game = rt::load_rooms(kContentRooms);
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game.front().name, "room_start_set");
}

struct BrokenOrder {
  std::string label;
  std::string order;  // empty: no order list
  std::string problem;
};

TEST(TiledRooms, BrokenOrderListsThrowNamingTheRoom) {
  const std::vector<BrokenOrder> cases{
      {"no order list", "", "order.txt"},
      {"names no room", "# nothing yet\n\n", "names no room"},
      {"missing map", "room_a\nroom_gone\n", "room \"room_gone\""},
      {"broken map", "room_bad\n", "room \"room_bad\""},
      {"duplicate", "room_a\nroom_a\n", "\"room_a\" is listed twice"},
      {"file name given", "room_a.tmj\n", "bare room name"},
      {"number past double", "room_huge\n", "room \"room_huge\""},
      {"value of the wrong type", "room_typed\n", "room \"room_typed\""},
  };
  for (const BrokenOrder& c : cases) {
    SCOPED_TRACE(c.label);
    // A new folder per case keeps one case's order.txt out of the next. The destructor runs at the
    // end of each turn, before the next case makes the same path again.
    TempDir dir;
    dir.write("room_a.tmj", small_map(""));
    dir.write("room_bad.tmj", "{");
    // The largest double is about 1.8e308, so this number is well-formed JSON that does not fit;
    // the failure must still name the room.
    dir.write("room_huge.tmj", "{\"width\": 1e3086}");
    // Replacing the opening brace puts "properties": 5 at the front of an otherwise good map, so a
    // number stands where a list belongs.
    dir.write("room_typed.tmj", small_map("").replace(0, 1, "{\"properties\": 5, "));
    if (!c.order.empty()) dir.write("order.txt", c.order);
    try {
      rt::load_rooms(dir.path());
      ADD_FAILURE() << "loaded without an error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

// Names are left out on purpose: a map is named after its file, and the editor's output is saved
// under a longer file name than the original.
void expect_same_map(const rt::RoomMap& a, const rt::RoomMap& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.view.x, b.view.x);
  EXPECT_EQ(a.view.y, b.view.y);
  EXPECT_EQ(a.view.w, b.view.w);
  EXPECT_EQ(a.view.h, b.view.h);
  EXPECT_EQ(a.background, b.background);
  ASSERT_EQ(a.layers.size(), b.layers.size());
  for (std::size_t i = 0; i < a.layers.size(); ++i) {
    EXPECT_EQ(a.layers[i].name, b.layers[i].name);
    EXPECT_EQ(a.layers[i].depth, b.layers[i].depth);
    EXPECT_EQ(a.layers[i].visible, b.layers[i].visible);
  }
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (std::size_t i = 0; i < a.objects.size(); ++i) {
    const rt::MapObject &x = a.objects[i], &y = b.objects[i];
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.layer, y.layer);
    EXPECT_EQ(x.depth, y.depth);
    EXPECT_EQ(x.props.values(), y.props.values());
  }
  ASSERT_EQ(a.tile_layers.size(), b.tile_layers.size());
  for (std::size_t i = 0; i < a.tile_layers.size(); ++i) {
    EXPECT_EQ(a.tile_layers[i].sprite, b.tile_layers[i].sprite);
    EXPECT_EQ(a.tile_layers[i].tiles, b.tile_layers[i].tiles);
  }
  ASSERT_EQ(a.paths.size(), b.paths.size());
  for (std::size_t i = 0; i < a.paths.size(); ++i) {
    EXPECT_EQ(a.paths[i].name, b.paths[i].name);
    EXPECT_EQ(a.paths[i].closed, b.paths[i].closed);
    std::vector<std::pair<double, double>> points;
    for (const rt::Point& p : b.paths[i].points) points.emplace_back(p.x, p.y);
    expect_points(a.paths[i], points);
  }
}

// Every map we ship or test with must open in the real editor, and what the
// editor saves back must be the same room.
TEST(TiledEditor, OpensEveryMapAndSavesTheSameRoom) {
  // The shell returns 0 only if both programs are found. Without them the test is skipped, so a
  // machine without the editor does not report a failure.
  if (std::system("command -v tiled >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the Tiled editor or xvfb-run is not installed";
  TempDir dir;
  std::vector<fs::path> originals, copies;
  for (const fs::path& source : {kContentRooms, kFixtureRooms}) {
    // The copies sit beside their tilesets and images, so relative paths
    // (file properties, tileset sources) come back unchanged.
    const fs::path copy_dir = dir.path() / source.parent_path().filename();
    fs::create_directories(copy_dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      if (!entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), copy_dir / entry.path().filename());
      if (entry.path().extension() == ".tmj") {
        // The two lists grow together, so the same index later pairs an original with its copy.
        // Files that are not maps are copied but not listed.
        originals.push_back(entry.path());
        copies.push_back(copy_dir / entry.path().filename());
      }
    }
  }
  ASSERT_FALSE(originals.empty());

  // One virtual display for all maps; the loop stops at the first map the
  // editor cannot load and names it.
  std::string command =
      "xvfb-run -a sh -c 'for m in \"$@\"; do tiled --export-map json \"$m\" \"$m.saved.tmj\" "
      "|| { echo \"cannot export $m\"; exit 1; }; done' sh";
  // The copies become the inner shell's arguments, which its loop walks as "$@"; the final sh in
  // the command fills $0, so the first map is not swallowed. The quotes keep a path with spaces in
  // one piece.
  for (const fs::path& copy : copies) command += " '" + copy.string() + "'";
  const fs::path log = dir.path() / "tiled.log";
  // Both output streams go to the log, so a failure can print which map the editor could not
  // export.
  const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
  std::ifstream log_in(log);
  const std::string log_text((std::istreambuf_iterator<char>(log_in)), {});
  ASSERT_EQ(status, 0) << log_text;

  for (std::size_t i = 0; i < originals.size(); ++i) {
    SCOPED_TRACE(originals[i].string());
    expect_same_map(rt::load_tiled_map(originals[i]),
                    rt::load_tiled_map(copies[i].string() + ".saved.tmj"));
  }
}

}  // namespace
