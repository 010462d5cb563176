// Anchor of the resource library; resource collections are added to this target.
