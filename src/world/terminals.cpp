/*
 * Shows a fixed message when the player, touching a terminal, holds the interaction control. The
 * contact handler only raises a request in tx and starts the display timer; the next step opens
 * the text box, and the timer's end resets the state and removes the boxes. The text_point kinds
 * share this logic and differ in the message they return. text_fake waits unseen for the stone
 * event, then puts a text_point3_fff in its own place.
 */
#include "world/terminals.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ferik_f{"spr_ferik_f"};

constexpr double kTypingSpeed = 1;  // one character per frame
constexpr double kScreenScroll = 0.1;
constexpr int kTimerShowing = 0;
constexpr const char* kTerminalLayer = "text";

// The messages. Boxes wrap at half the view's width; the lines are kept short
// enough to break where they are written.
constexpr const char* kEngineWarning =
    "Loading ASHGROVE WORKS log...\n"
    "\n"
    "041: Trouble reported in several\n"
    "of the island's aviation engines.\n"
    "Ground every craft until checked.";

constexpr const char* kGeneratorLog =
    "Loading ASHGROVE WORKS log...\n"
    "\n"
    "102: Abnormal electric signals\n"
    "read from the core generator.\n"
    "///\n"
    "107: Core energy linked to a living\n"
    "organism. The experiment worked.\n"
    "///\n"
    "115: The generator now holds its\n"
    "energy far above normal. We do not\n"
    "know why.";

constexpr const char* kLostSignal =
    "Loading personal messages...\n"
    "\n"
    "FERIK: I lost your signal for a\n"
    "while. Are you all right?\n"
    "I need an engine report from the\n"
    "second lab. Its key card was lost\n"
    "deep in the jungle. Find it first.";

constexpr const char* kEmergencyPower =
    "Loading personal messages...\n"
    "\n"
    "FERIK: We are on emergency power,\n"
    "and it is running out fast.\n"
    "The animals swallowed the cores\n"
    "left over from the generator.\n"
    "Collect them and bring them back.";

constexpr const char* kMonsters =
    "Loading personal messages...\n"
    "\n"
    "FERIK: Alarm! The animals have\n"
    "turned into monsters!\n"
    "Take the chopper in the desert\n"
    "lab and come back here. Hurry!";

constexpr const char* kAutopilot =
    "Loading personal messages...\n"
    "\n"
    "FERIK: The autopilot failed to\n"
    "land you. And that thing... an\n"
    "octopus with a man's body? I can\n"
    "hardly believe my own eyes.\n"
    "Go to the aviation base, now.";

constexpr const char* kUnstable =
    "Loading personal messages...\n"
    "\n"
    "FERIK: ...hear me...? ...the\n"
    "...core... don't...\n"
    "\n"
    "Signal unstable. The message\n"
    "could not be loaded.";

// The frame count must outlast the typing at one character a frame, or the box goes before its
// text is complete. Where there is a portrait, it stands 60 pixels left of the first x on the same
// line: 190 - 130 = 60 for kPoint3.
const TerminalMessage kPoint1{kEngineWarning, 143, 113, rt::F * 4, false, false};
const TerminalMessage kPoint2{kGeneratorLog, 106, 16, rt::F * 8, true, false};
const TerminalMessage kPoint3{kLostSignal, 190, 47, rt::F * 8, true, true, 130, 47};
const TerminalMessage kPoint4{kEmergencyPower, 190, 47, rt::F * 8, true, true, 130, 47};
const TerminalMessage kPoint5{kMonsters, 319, 280, rt::F * 8, true, true, 259, 280};
const TerminalMessage kPoint6{kAutopilot, 170, 26, rt::F * 8, true, true, 110, 26};
const TerminalMessage kPoint7{kUnstable, 742, 611, rt::F * 4, false, false};

}  // namespace

void terminal::on_create() {
  sprite = spr_text_point;
  anim_speed = kScreenScroll;
  // aa is 1 while a message is showing. tx is 0 when idle, 1 when a box is asked for and 2 once
  // on_step has opened it.
  aa = 0;
  tx = 0;
}

void terminal::on_player(O_p&) {
  const sys* s = find_sys(room());
  if (!s || !interaction_held(ctx(), *s)) return;
  // Boxes left by another terminal go first. The aa test limits this to the start of a showing, so
  // holding the control doesn't wipe this terminal's own box.
  if (message().clears && aa == 0 && room().exists<boxtt>()) room().destroy_all<boxtt>();
  tx = 1;
  // Started once per showing: holding the control on doesn't extend the time, and a new showing
  // can begin only after the timer has reset aa.
  if (aa == 0) {
    timer[kTimerShowing] = message().display_frames;
    aa = 1;
  }
}

void terminal::on_step() {
  // The request stays at 1 until a step takes it, so it isn't lost whichever of contact and step
  // comes first in a frame.
  if (tx != 1) return;
  text_box(ctx(), message().body, kTypingSpeed, box_x(), box_y());
  tx = 2;
}

void terminal::on_timer(int n) {
  if (n != kTimerShowing) return;
  aa = 0;
  tx = 0;
  // Removes every boxtt in the room, not just the one this terminal opened.
  room().destroy_all<boxtt>();
}

void terminal::on_draw(rt::Draw& d) {
  draw_self(d);
  const TerminalMessage& t = message();
  // The portrait shares the terminal's own frame index, so it advances at kScreenScroll too: one
  // image every 10 frames at 0.1 a frame.
  if (t.portrait && aa == 1) d.sprite(spr_ferik_f, frame, t.portrait_x, t.portrait_y);
}

const TerminalMessage& text_point1::message() const { return kPoint1; }
const TerminalMessage& text_point2::message() const { return kPoint2; }
const TerminalMessage& text_point3_fff::message() const { return kPoint3; }
const TerminalMessage& text_point4_fff::message() const { return kPoint4; }
const TerminalMessage& text_point5_fff::message() const { return kPoint5; }
const TerminalMessage& text_point6_fff1::message() const { return kPoint6; }
const TerminalMessage& text_point7_fff::message() const { return kPoint7; }

void text_fake::on_create() {
  visible = false;
  timer[kWatchTimer] = 1;
}

// It looks from the frame after the room starts, and goes on looking: on the
// first visit the stone bursts later in the visit, and the terminal must stand
// there from the moment the event has happened, not only on the next visit.
void text_fake::on_timer(int n) {
  if (n != kWatchTimer) return;
  const sys* s = find_sys(room());
  // Returning without arming the timer ends the watch: with no sys this object stays invisible and
  // is never replaced.
  if (!s) return;
  // main_stone sets stoneset in clear_up, partway through a visit, so the test repeats every frame
  // until then.
  if (s->stoneset == 0) {
    timer[kWatchTimer] = 1;
    return;
  }
  // The new terminal takes the depth of the text layer, or this object's own depth in a room that
  // has no such layer.
  const auto depth = room().layer_depth(kTerminalLayer);
  room().create_kind(rt::kind_of<text_point3_fff>(), x, y, nullptr, depth ? *depth : this->depth);
  destroy();
}

namespace {

template <class T>
void declare_terminal(rt::KindBuilder<T>& k) {
  // All the terminals register the same base handler, so a new one needs only its message and a
  // registration through here.
  k.template collides<O_p>(&terminal::on_player);
}

const rt::Register<text_point1, par_sc_box> reg_text_point1{"text_point1",
                                                            declare_terminal<text_point1>};
const rt::Register<text_point2, par_sc_box> reg_text_point2{"text_point2",
                                                            declare_terminal<text_point2>};
const rt::Register<text_point3_fff, par_sc_box> reg_text_point3_fff{
    "text_point3_fff", declare_terminal<text_point3_fff>};
const rt::Register<text_point4_fff, par_sc_box> reg_text_point4_fff{
    "text_point4_fff", declare_terminal<text_point4_fff>};
const rt::Register<text_point5_fff, par_sc_box> reg_text_point5_fff{
    "text_point5_fff", declare_terminal<text_point5_fff>};
const rt::Register<text_point6_fff1, par_sc_box> reg_text_point6_fff1{
    "text_point6_fff1", declare_terminal<text_point6_fff1>};
const rt::Register<text_point7_fff, par_sc_box> reg_text_point7_fff{
    "text_point7_fff", declare_terminal<text_point7_fff>};
// Registered without a contact handler, so touching it does nothing until the real terminal has
// taken its place.
const rt::Register<text_fake> reg_text_fake{"text_fake"};

}  // namespace

}  // namespace game
