// PLACEHOLDER bodies of the systems not yet built; each helper deletes the part it replaces.

namespace engine {
}  // namespace engine
