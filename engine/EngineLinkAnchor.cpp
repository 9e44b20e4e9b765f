namespace engine { int linkAnchor = 0; }
