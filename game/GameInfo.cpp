// The game library's own identity, shown by the program.
namespace game {
const char* version() { return "0.1.0"; }
} // namespace game
