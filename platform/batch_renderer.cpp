#include "platform/batch_renderer.h"

namespace kit {

namespace {

// Quads that can go into one draw call: the colour travels with each vertex,
// everything else is state.
bool SameState(const DrawCommand& a, const DrawCommand& b) {
  return a.texture == b.texture && a.blended == b.blended && a.view == b.view && a.turned == b.turned &&
         (!a.turned || a.turn == b.turn);
}

// The model-view transform of a command, with the very calls (and so the
// very rounding) that the view and the effect draws have always used.
void LoadTransform(const DrawCommand& command, int width, int height) {
  const DrawView& view = command.view;
  const float centreX = width / 2.0f;
  const float centreY = height / 2.0f;
  glLoadIdentity();
  // The offset is in screen pixels with y downwards, GL's y runs upwards.
  glTranslatef(view.dx, -view.dy, 0);
  glTranslatef(centreX, centreY, 0);
  glRotatef(view.angle, 0, 0, 1);
  glScalef(view.zoom, view.zoom, 1);
  glTranslatef(-centreX, -centreY, 0);
  if (command.turned) {
    glTranslatef(command.turn.x, command.turn.y, 0);
    glRotatef(command.turn.angle, 0, 0, 1);
    glScalef(command.turn.zoom, command.turn.zoom, 1);
  }
}

// The GL state the previous batch left, so only what differs is set.
struct StateInForce {
  const DrawCommand* last = nullptr;  // the command whose state is set, if any

  void MoveTo(const DrawCommand& command, int width, int height) {
    const bool first = last == nullptr;
    if (first || command.texture != last->texture) {
      if (command.texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, command.texture->name);
      } else {
        glDisable(GL_TEXTURE_2D);
      }
    }
    if (first || command.blended != last->blended) {
      if (command.blended) {
        glEnable(GL_BLEND);
      } else {
        glDisable(GL_BLEND);
      }
    }
    if (first || command.view != last->view || command.turned != last->turned ||
        (command.turned && command.turn != last->turn))
      LoadTransform(command, width, height);
    last = &command;
  }
};

}  // namespace

void BatchRenderer::Render(std::span<const DrawCommand> draws, int width, int height, const PixelBox* area) {
  glViewport(0, 0, width, height);
  if (area) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area->x1, height - area->y2, area->x2 - area->x1, area->y2 - area->y1);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);

  StateInForce state;
  const DrawCommand* batch = nullptr;  // the first command of the batch being gathered
  for (const DrawCommand& command : draws) {
    if (area && !CommandBounds(command, width, height).Meets(*area)) continue;
    if (command.kind == DrawCommand::Kind::Clear) {
      Flush();
      batch = nullptr;
      glClearColor(command.colour[0], command.colour[1], command.colour[2], command.colour[3]);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      continue;
    }
    if (batch && !SameState(*batch, command)) {
      Flush();
      batch = nullptr;
    }
    if (!batch) {
      state.MoveTo(command, width, height);
      batch = &command;
    }
    Append(command);
  }
  Flush();

  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (area) glDisable(GL_SCISSOR_TEST);
}

void BatchRenderer::Append(const DrawCommand& command) {
  const float left = command.corners[0], top = command.corners[1];
  const float right = command.corners[2], bottom = command.corners[3];
  const float sLeft = command.source[0], tTop = command.source[1];
  const float sRight = command.source[2], tBottom = command.source[3];
  const float* c = command.colour;
  // The corners in the order the quads have always been drawn in.
  vertices_.push_back({left, top, sLeft, tTop, c[0], c[1], c[2], c[3]});
  vertices_.push_back({right, top, sRight, tTop, c[0], c[1], c[2], c[3]});
  vertices_.push_back({right, bottom, sRight, tBottom, c[0], c[1], c[2], c[3]});
  vertices_.push_back({left, bottom, sLeft, tBottom, c[0], c[1], c[2], c[3]});
}

void BatchRenderer::Flush() {
  if (vertices_.empty()) return;
  const GLsizei stride = sizeof(Vertex);
  glVertexPointer(2, GL_FLOAT, stride, &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, stride, &vertices_[0].s);
  glColorPointer(4, GL_FLOAT, stride, &vertices_[0].r);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

}  // namespace kit
