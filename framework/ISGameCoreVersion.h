#pragma once

// The three version questions that version selection asks of a numeric configuration.
class ISGameCoreVersion {
 public:
  virtual ~ISGameCoreVersion() = default;
  virtual int GetVersion() const = 0;
  virtual int GetSubVersion() const = 0;
  virtual int GetMinSubVersion() const = 0;
};
