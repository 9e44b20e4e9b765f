/*
 * Defines one global integer, zero at start, with external linkage.
 */
namespace engine {
int renderLinkAnchor = 0;
}
